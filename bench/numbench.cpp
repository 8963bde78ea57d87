// numbench.cpp - the number rule alone, over the numeric fields of an MPS
// file.
//
//   numbench FILE [--runs N] [--check]
//   numbench --random N [--seed S]
//
// Takes the two 12-character value fields (columns 25-36 and 50-61) of every
// record line, as the record reader hands them to readnum (a line padded
// with blanks to 64 columns), and converts them all N times: the best and
// median time per field are printed, with a checksum of the values. --check
// compares readnum with the whole rule on every field, bit for bit, and
// counts the fields by shape. --random compares the two on N random fields
// of the shapes the shortcut takes and their neighbours.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "input/number.h"

namespace {

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The value fields of the file's record lines, 12 bytes each, one after the
// other.
std::vector<char> fields(const char *path) {
    std::vector<char> out;
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::perror(path);
        std::exit(1);
    }
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::size_t n = std::strcspn(line, "\r\n");
        if (n == 0 || line[0] != ' ' || n <= 24)
            continue;
        char img[64];
        std::memset(img, ' ', sizeof img);
        std::memcpy(img, line, std::min<std::size_t>(n, 64));
        out.insert(out.end(), img + 24, img + 36);
        out.insert(out.end(), img + 49, img + 61);
    }
    std::fclose(f);
    return out;
}

// A short name for the field's shape: s sign, d digits, . point, E letter,
// blanks dropped.
std::string shape(const char *f) {
    std::string s;
    for (int k = 0; k < 12; ++k) {
        char ch = f[k];
        char c = ch == ' '                ? 0
                 : ch == '+' || ch == '-' ? 's'
                 : ch >= '0' && ch <= '9' ? 'd'
                 : ch == '.'              ? '.'
                                          : 'E';
        if (c && !(c == 'd' && !s.empty() && s.back() == 'd'))
            s += c;
    }
    return s.empty() ? "(blank)" : s;
}

// N random fields: a sign or none, 1 to 12 digits with a point anywhere or
// none, an exponent (a letter or a bare sign, its sign, 1 to 3 digits) or
// none, in any column; one in 16 with a character changed at random.
int random(long n, uint64_t seed) {
    std::mt19937_64 gen(seed);
    const char other[] = "0123456789 .+-EeDdQqx";
    long bad = 0;
    for (long i = 0; i < n; ++i) {
        char b[32];
        std::size_t len = 0;
        if (gen() % 3 == 0)
            b[len++] = gen() % 2 ? '-' : '+';
        const std::size_t nd = 1 + gen() % 12, point = gen() % 3 ? len + gen() % (nd + 1) : 99;
        for (std::size_t k = 0; k < nd; ++k) {
            if (len == point)
                b[len++] = '.';
            b[len++] = static_cast<char>('0' + gen() % 10);
        }
        if (len == point)
            b[len++] = '.';
        if (gen() % 3 == 0) {
            b[len++] = "EeDdQq+-"[gen() % 8];
            if (gen() % 2)
                b[len++] = gen() % 2 ? '-' : '+';
            for (std::size_t k = 0, ne = 1 + gen() % 3; k < ne; ++k)
                b[len++] = static_cast<char>('0' + gen() % 10);
        }
        len = std::min<std::size_t>(len, 12);
        if (gen() % 16 == 0)
            b[gen() % len] = other[gen() % (sizeof other - 1)];
        char f[12];
        std::memset(f, ' ', 12);
        std::memcpy(f + gen() % (13 - len), b, len);
        const double x = mps::readnum(f), y = mps::readnumbyrule(f);
        if (std::memcmp(&x, &y, sizeof x) != 0 && ++bad <= 10)
            std::printf("differs: \"%.12s\" %.17g against %.17g\n", f, x, y);
    }
    std::printf("%ld random fields, %ld differ from the whole rule\n", n, bad);
    return bad != 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--random") == 0)
        return random(std::atol(argv[2]), argc >= 5 && std::strcmp(argv[3], "--seed") == 0
                                              ? std::strtoull(argv[4], nullptr, 10)
                                              : 1);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--runs N] [--check]\n", argv[0]);
        return 2;
    }
    int runs = 7;
    bool check = false;
    for (int k = 2; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc)
            runs = std::atoi(argv[++k]);
        else if (std::strcmp(argv[k], "--check") == 0)
            check = true;
    }
    const std::vector<char> all = fields(argv[1]);
    const std::size_t n = all.size() / 12;
    std::printf("%zu fields\n", n);
    if (check) {
        std::size_t bad = 0;
        std::vector<std::pair<std::string, std::size_t>> shapes;
        for (std::size_t i = 0; i < n; ++i) {
            const char *f = all.data() + 12 * i;
            double a = mps::readnum(f), b = mps::readnumbyrule(f);
            if (std::memcmp(&a, &b, sizeof a) != 0 && ++bad <= 10)
                std::printf("differs: \"%.12s\" %.17g against %.17g\n", f, a, b);
            std::string s = shape(f);
            auto it = std::find_if(shapes.begin(), shapes.end(), [&](const auto &p) { return p.first == s; });
            if (it == shapes.end())
                shapes.push_back({s, 1});
            else
                ++it->second;
        }
        std::sort(shapes.begin(), shapes.end(),
                  [](const auto &a, const auto &b) { return a.second > b.second; });
        for (const auto &[s, c] : shapes)
            std::printf("  %-12s %10zu  %5.1f%%\n", s.c_str(), c,
                        100.0 * static_cast<double>(c) / static_cast<double>(n));
        std::printf("%zu fields differ from the whole rule\n", bad);
    }
    std::vector<double> times;
    double sum = 0;
    for (int r = 0; r < runs; ++r) {
        double t0 = now();
        for (std::size_t i = 0; i < n; ++i)
            sum += mps::readnum(all.data() + 12 * i);
        times.push_back(now() - t0);
    }
    std::sort(times.begin(), times.end());
    std::printf("readnum: best %.2f ns, median %.2f ns per field (checksum %.6g)\n",
                1e9 * times.front() / static_cast<double>(n),
                1e9 * times[times.size() / 2] / static_cast<double>(n), sum);
    return 0;
}
