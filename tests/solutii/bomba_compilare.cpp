// Takes its compiler a dozen seconds of CPU time, evaluating loops at compile time (each within
// the compiler's own limits), then compiles to nothing that runs right.
constexpr long f(int k) {
    long s = 0;
    for (int i = 0; i < 2000; i++)
        for (int j = 0; j < 1000; j++)
            s += (i ^ j ^ k) % 7;
    return s;
}
template <int K> struct T {
    static constexpr long v = f(K) + T<K - 1>::v;
};
template <> struct T<0> {
    static constexpr long v = 0;
};
long x = T<60>::v;
int main() {
    return 0;
}
