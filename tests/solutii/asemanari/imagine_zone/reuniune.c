#include <stdio.h>

static int parinte[2500];

static int radacina(int x)
{
	while (parinte[x] != x) {
		parinte[x] = parinte[parinte[x]];
		x = parinte[x];
	}
	return x;
}

static int uneste(int a, int b)
{
	int ra = radacina(a), rb = radacina(b);
	if (ra == rb)
		return 0;
	parinte[ra] = rb;
	return 1;
}

int main(void)
{
	FILE *in = fopen("imagine.in", "r"), *out;
	int n = 0, m = 0, i, j, v, puncte = 0, uniri = 0;
	static int e[50][50];

	if (!in || fscanf(in, "%d %d", &n, &m) != 2)
		return 1;
	for (i = 0; i < n; i++)
		for (j = 0; j < m; j++) {
			fscanf(in, "%d", &v);
			e[i][j] = v == 1;
			parinte[i * m + j] = i * m + j;
			if (!e[i][j])
				continue;
			puncte++;
			/* vecinii deja cititi: stanga, sus-stanga, sus, sus-dreapta */
			if (j > 0 && e[i][j - 1])
				uniri += uneste(i * m + j, i * m + j - 1);
			if (i > 0 && j > 0 && e[i - 1][j - 1])
				uniri += uneste(i * m + j, (i - 1) * m + j - 1);
			if (i > 0 && e[i - 1][j])
				uniri += uneste(i * m + j, (i - 1) * m + j);
			if (i > 0 && j + 1 < m && e[i - 1][j + 1])
				uniri += uneste(i * m + j, (i - 1) * m + j + 1);
		}
	fclose(in);
	out = fopen("imagine.out", "w");
	fprintf(out, "%d\n", puncte - uniri);
	fclose(out);
	return 0;
}
