#include <fstream>
#include <queue>
#include <utility>
#include <vector>

int main() {
    std::ifstream in("imagine.in");
    int rows = 0, cols = 0;
    in >> rows >> cols;
    std::vector<std::vector<int>> grid(rows, std::vector<int>(cols));
    for (auto& row : grid)
        for (int& cell : row)
            in >> cell;
    const int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    const int dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    int regions = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (grid[r][c] != 1)
                continue;
            ++regions;
            std::queue<std::pair<int, int>> q;
            q.push({r, c});
            grid[r][c] = 0;
            while (!q.empty()) {
                auto [y, x] = q.front();
                q.pop();
                for (int k = 0; k < 8; ++k) {
                    int ny = y + dr[k], nx = x + dc[k];
                    if (ny >= 0 && ny < rows && nx >= 0 && nx < cols && grid[ny][nx] == 1) {
                        grid[ny][nx] = 0;
                        q.push({ny, nx});
                    }
                }
            }
        }
    }
    std::ofstream("imagine.out") << regions << '\n';
}
