// mpsfree.cpp - a fixed-column MPS file rewritten in free format, for the
// free-format benchmarks.
//
//   mpsfree IN OUT [--namelen N] [--compact]
//
// Every field of a data record, one blank apart; "FREE" after the NAME
// record's name, so that every free-format reader knows the file for one.
// With --compact the NAME record holds the name alone, as solvers write
// their free files: the reader is told the format or finds it, and the
// file is the shortest a free file can be (one blank before each data
// record, one between its fields).
// With --namelen N every name shorter than N characters is made N long by
// a tail of "_" and letters, the same tail for every name of one length;
// without it the names stay as they are (trailing blanks left out). The
// fields are taken by the fixed columns of each section, as the
// generator writes them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string trim(const char *p, std::size_t n) {
    std::size_t a = 0, b = n;
    while (a < b && p[a] == ' ')
        ++a;
    while (b > a && p[b - 1] == ' ')
        --b;
    return std::string(p + a, b - a);
}

std::string fieldof(const std::string &line, std::size_t from, std::size_t width) {
    if (from >= line.size())
        return std::string();
    return trim(line.data() + from, std::min(width, line.size() - from));
}

struct writer {
    std::size_t namelen = 0;
    std::string name(const std::string &n) const {
        if (n.size() >= namelen)
            return n;
        std::string t = n + "_";
        for (std::size_t k = 0; t.size() < namelen; ++k)
            t += static_cast<char>('a' + k % 26);
        return t;
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mpsfree IN OUT [--namelen N] [--compact]\n");
        return 2;
    }
    writer w;
    bool compact = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--namelen" && i + 1 < argc) {
            w.namelen = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (a == "--compact") {
            compact = true;
        } else {
            std::fprintf(stderr, "mpsfree: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    FILE *in = std::fopen(argv[1], "rb"), *out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::perror("mpsfree");
        return 1;
    }
    static char buf[1 << 16];
    std::string section, line, o;
    while (std::fgets(buf, sizeof buf, in)) {
        line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        o.clear();
        if (line.empty() || line[0] == '*') {
            o = line;
        } else if (line[0] != ' ') {
            section = line.substr(0, 3);
            o = section == "NAM" ? "NAME " + w.name(fieldof(line, 14, 8)) + (compact ? "" : " FREE") : line;
        } else {
            const std::string code = fieldof(line, 1, 2), n1 = fieldof(line, 4, 8), n2 = fieldof(line, 14, 8),
                              v1 = fieldof(line, 24, 12), n3 = fieldof(line, 39, 8),
                              v2 = fieldof(line, 49, 12);
            if (section == "ROW") {
                o = " " + code + " " + w.name(n1);
            } else if (section == "BOU") {
                o = " " + code + " " + w.name(n1) + " " + w.name(n2);
                if (code != "FR" && code != "MI" && code != "PL" && !v1.empty())
                    o += " " + v1;
            } else {
                o = " " + w.name(n1) + " " + w.name(n2) + " " + v1;
                if (!n3.empty())
                    o += " " + w.name(n3) + " " + v2;
            }
        }
        o += '\n';
        std::fwrite(o.data(), 1, o.size(), out);
    }
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
