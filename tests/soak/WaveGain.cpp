// wave_gain: the constant of the water surface's height bound (docs/reliability.md).
//
// Leaving out the roundings and the drops, one step is x' = a (A x - x_old) per interior cell,
// with a = 15/16 and A x = half the sum of the four neighbours, where a neighbour in a border
// row or column reads row 1 or column 1 (the step's border copies). A drop or a rounding adds a
// term e to x', so x_n = sum over k of P_k e_(n-k), with P_0 = I, P_-1 = 0 and
// P_(k+1) = a (A P_k - P_(k-1)). Hence |x_n| <= G max|e| with G = sum_k ||P_k|| (max row sum).
//
// This program computes the partial sum up to K and bounds the tail through the companion
// matrix M = [[aA, -aI], [I, 0]], whose powers are M^k = [[P_k, -a P_(k-1)], [P_(k-1), -a
// P_(k-2)]]: with q = ||M^K|| < 1, sum_(k>=K) ||P_k|| <= q / (1 - q) * sum_(j<K) ||M^j||.
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int N = 50;
constexpr int C = N * N; // interior cells
constexpr double a = 15.0 / 16.0;

int cell(int r, int c) {
    // Border rows 0 and 51 read row 1, border columns 0 and 51 read column 1.
    if (r == 0 || r == N + 1) r = 1;
    if (c == 0 || c == N + 1) c = 1;
    return (r - 1) * N + (c - 1);
}

using Matrix = std::vector<double>; // C x C, row after row

std::vector<double> rowSums(const Matrix& m) {
    std::vector<double> sums(C, 0.0);
    for (int i = 0; i < C; ++i)
        for (int j = 0; j < C; ++j)
            sums[i] += std::fabs(m[size_t(i) * C + j]);
    return sums;
}

} // namespace

int main() {
    std::vector<int> neighbours(size_t(C) * 4);
    for (int r = 1; r <= N; ++r)
        for (int c = 1; c <= N; ++c) {
            int* n = &neighbours[size_t(cell(r, c)) * 4];
            n[0] = cell(r - 1, c);
            n[1] = cell(r + 1, c);
            n[2] = cell(r, c - 1);
            n[3] = cell(r, c + 1);
        }

    Matrix older(size_t(C) * C, 0.0), previous(size_t(C) * C, 0.0), current(size_t(C) * C, 0.0);
    for (int i = 0; i < C; ++i)
        current[size_t(i) * C + i] = 1.0; // P_0
    std::vector<double> sumsPrevious(C, 0.0), sumsOlder(C, 0.0);
    double sumP = 0.0;  // sum of ||P_k|| for k <= K
    double sumM = 0.0;  // sum of ||M^j|| for j < K
    double normM = 1.0; // ||M^K||
    double normP = 1.0;
    for (int k = 0;; ++k) {
        const std::vector<double> sums = rowSums(current);
        normP = 0.0;
        normM = 0.0;
        for (int i = 0; i < C; ++i) {
            normP = std::fmax(normP, sums[i]);
            normM = std::fmax(normM, sums[i] + a * sumsPrevious[i]);
            normM = std::fmax(normM, sumsPrevious[i] + a * sumsOlder[i]);
        }
        sumP += normP;
        if (k % 50 == 0) std::printf("k %d: ||P_k|| %.6g, ||M^k|| %.6g\n", k, normP, normM);
        if (k > 0 && normM < 1e-4) {
            const double tail = normM / (1.0 - normM) * sumM;
            std::printf("K %d: sum of ||P_k|| up to K %.4f, tail at most %.4f, G <= %.4f\n", k,
                        sumP, tail, sumP + tail);
            return 0;
        }
        sumM += normM;
        // P_(k+1) = a (A P_k - P_(k-1)), written over P_(k-1)'s storage.
        for (int i = 0; i < C; ++i) {
            const int* n = &neighbours[size_t(i) * 4];
            const double* r0 = &current[size_t(n[0]) * C];
            const double* r1 = &current[size_t(n[1]) * C];
            const double* r2 = &current[size_t(n[2]) * C];
            const double* r3 = &current[size_t(n[3]) * C];
            double* out = &older[size_t(i) * C];
            const double* before = &previous[size_t(i) * C];
            for (int j = 0; j < C; ++j)
                out[j] = a * (0.5 * (r0[j] + r1[j] + r2[j] + r3[j]) - before[j]);
        }
        older.swap(previous); // previous = P_(k-1)'s storage now holding P_(k+1)
        previous.swap(current);
        // Now current = P_(k+1), previous = P_k, older = P_(k-1).
        sumsOlder = sumsPrevious;
        sumsPrevious = sums;
    }
}
