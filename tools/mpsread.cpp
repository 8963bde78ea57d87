// mpsread - read an MPS file through mpsinp and show what came back.
//
// By default the capacities come from the library's sizing routine mpssize
// (through mpsinp.hpp): a pass over the file before the call, so no
// capacity message can occur. --max-rows, --max-cols and --max-nz give the
// routine the capacities of a caller instead; any capacity not given still
// comes from the sizing pass. With all three given the file is read once,
// where it is; without them a source that can be read only once (standard
// input, "-", a pipe, a FIFO) is first copied to a temporary file, which is
// sized and read. When the sizing pass finds
// that the file looks like free-format MPS, a warning says so.
//
// The problem is shown as the library's peers' model makes it (mpsinp.hpp):
// the marker columns of a mixed-integer file left out, integer,
// semi-continuous and semi-integer columns flagged with their bounds, with
// the names, the objective sense, the objective row's RHS and the notes;
// --model routine shows the routine's arrays instead, exactly as mpsinp()
// gives them. A failed read is named on standard error as FILE:LINE:
// reason (FILE: reason when no line is known; the library's reason, or the
// routine's message when it gives none); so is a file that is wrong
// (a value field that is no number, an unknown row type, ...: the notes of
// MPSINP_NOTES_WRONG) unless --lenient is given, with the reason.
//
// Exit codes: 0 the file was read (status 0, with or without a warning);
// 1 the routine refused the file's contents or the capacities (status -1 or
// -2), or the file is wrong (without --lenient); 2 a usage error, or a file
// that can't be opened or an output that can't be written.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "mpsinp.hpp"
#include "output/shortest.h"

namespace {

const char usage[] = "usage: mpsread [options] FILE\n"
                     "\n"
                     "Reads the MPS file FILE (- for standard input), fixed or free format, and\n"
                     "prints a summary: problem size, entries, quadratic entries, row types (from\n"
                     "the row bounds), column bound types and the outcome, then the problem,\n"
                     "objective and set names, the objective sense, the integer columns, the\n"
                     "marker columns, the objective constant and the notes. The routine's\n"
                     "message is printed as it came back; a warning (status 0 with a message)\n"
                     "is always shown, and so is a warning when the file looks like free-format\n"
                     "MPS, and one for each note of data passed over or of what is wrong in the\n"
                     "file, with its line. A failed read is also named on standard error as\n"
                     "FILE:LINE: reason; so is a file that is wrong, unless --lenient is given.\n"
                     "\n"
                     "options:\n"
                     "  --json          write every returned count and array as JSON instead\n"
                     "  --max-rows N    row capacity (default: from a sizing pass over the file)\n"
                     "  --max-cols N    column capacity, F columns included (default: sized)\n"
                     "  --max-nz N      entry capacity, matrix and quadratic (default: sized)\n"
                     "                  (all three given: the file is read once, no sizing pass;\n"
                     "                  without them a pipe or FIFO is copied to $TMPDIR first)\n"
                     "  --infinity X    value written for an infinite bound (default 1e30)\n"
                     "  --format fixed|free|auto\n"
                     "                  the layout: fixed columns, free format, or automatic (the\n"
                     "                  default: free when the NAME record ends in FREE or one of\n"
                     "                  the first records can't be fixed columns)\n"
                     "  --model peers|routine\n"
                     "                  the model read: the one other solvers' MPS readers make\n"
                     "                  (peers, the default: no marker columns, LI/UI/SC/SI\n"
                     "                  bounds applied, integer columns without a bound [0, 1])\n"
                     "                  or exactly the arrays of mpsinp (routine)\n"
                     "  --lenient       read a file that is wrong (a value field that is no\n"
                     "                  number, an unknown row type, ...) with a warning for each\n"
                     "                  fault, rather than fail\n"
                     "  --write OUT     write the problem read to the MPS file OUT instead (a\n"
                     "                  converter: any input the reader takes, .gz or a pipe, to\n"
                     "                  OUT, gzip when it ends in .gz, - for standard output);\n"
                     "                  --format then gives OUT's layout (auto: fixed columns\n"
                     "                  when every name and number fits them) and FILE is read\n"
                     "                  in the automatic layout; nothing is printed on success\n"
                     "  -h, --help      show this text\n"
                     "  --version       show the version\n"
                     "\n"
                     "exit status: 0 read (a warning included), 1 status -1 or -2 (contents or\n"
                     "capacities) or a wrong file (without --lenient), 2 usage error or a file\n"
                     "that can't be opened or written.\n";

int fail(const char *what, const char *arg) {
    std::fprintf(stderr, "mpsread: %s%s\n%s", what, arg, "Try 'mpsread --help'.\n");
    return 2;
}

bool toint(const char *s, int32_t &v) {
    char *end;
    errno = 0;
    long long x = std::strtoll(s, &end, 10);
    if (*s == '\0' || *end != '\0' || errno != 0 || x < INT32_MIN || x > INT32_MAX)
        return false;
    v = static_cast<int32_t>(x);
    return true;
}

// A number, "inf" and "infinity" included; a value too large for a double
// (1e400) is infinity, as it would be rounded to in the file.
bool todouble(const char *s, double &v) {
    char *end;
    v = std::strtod(s, &end);
    return *s != '\0' && *end == '\0' && !std::isnan(v);
}

// ---- JSON -----------------------------------------------------------------
//
// A double is written as the shortest text that reads back to the same
// double, the text of std::to_chars (shortest.h); an infinite one as 1e999
// or -1e999 (read back as infinity). The text goes out through one buffer
// of 1 MiB, passed to the stream whenever the next piece might not fit.

class json {
  public:
    explicit json(std::FILE *f) : f_(f), buf_(1 << 20), p_(buf_.data()), end_(buf_.data() + buf_.size()) {}

    void text(std::string_view s) {
        put('"');
        for (unsigned char ch : s) {
            room(8);
            if (ch == '"' || ch == '\\') {
                *p_++ = '\\';
                *p_++ = static_cast<char>(ch);
            } else if (ch < 0x20 || ch >= 0x7f) {
                // Control characters, and bytes that need not be UTF-8: each
                // byte stands for the character of the same code (Latin-1).
                static const char hex[] = "0123456789abcdef";
                std::memcpy(p_, "\\u00", 4);
                p_[4] = hex[ch >> 4];
                p_[5] = hex[ch & 15];
                p_ += 6;
            } else {
                *p_++ = static_cast<char>(ch);
            }
        }
        put('"');
    }
    void number(double v) {
        room(maxnumber);
        p_ = write(p_, v);
    }
    void number(int32_t v) {
        room(maxnumber);
        p_ = std::to_chars(p_, p_ + maxnumber, v).ptr;
    }
    void key(const char *k, bool first = false) {
        put(first ? "\n  \"" : ",\n  \"");
        put(k);
        put("\": ");
    }
    // A key of an object inside the top one.
    void innerkey(const char *k, bool first = false) {
        put(first ? "\n    \"" : ",\n    \"");
        put(k);
        put("\": ");
    }
    // Eight numbers to a line.
    template <class T> void array(const char *k, const std::vector<T> &x) {
        key(k);
        numbers(x);
    }
    template <class T> void innerarray(const char *k, const std::vector<T> &x, bool first = false) {
        innerkey(k, first);
        numbers(x);
    }
    // A count, and the texts got(k) for k < n on one line, in an object
    // inside the top one.
    void innernumber(const char *k, int32_t v, bool first = false) {
        innerkey(k, first);
        number(v);
    }
    template <class F> void innertexts(const char *k, std::size_t n, F got) {
        innerkey(k);
        put('[');
        for (std::size_t i = 0; i < n; ++i) {
            put(i > 0 ? ", " : "");
            text(got(i));
        }
        put(']');
    }
    template <class T> void numbers(const std::vector<T> &x) {
        put('[');
        const T *v = x.data();
        for (std::size_t i = 0, n = x.size(); i < n; i += 8) {
            room(8 * (maxnumber + 6));
            if (i > 0) {
                std::memcpy(p_, ",\n    ", 6);
                p_ += 6;
            }
            const std::size_t last = i + 8 < n ? i + 8 : n;
            p_ = write(p_, v[i]);
            for (std::size_t e = i + 1; e < last; ++e) {
                std::memcpy(p_, ", ", 2);
                p_ = write(p_ + 2, v[e]);
            }
        }
        put(']');
    }
    // The texts got(k) for k < n, one to a line.
    template <class F> void texts(const char *k, std::size_t n, F got) {
        key(k);
        put('[');
        for (std::size_t i = 0; i < n; ++i) {
            put(i > 0 ? ",\n    " : "");
            text(got(i));
        }
        put(']');
    }
    void number(int64_t v) {
        room(maxnumber + 9);
        p_ = std::to_chars(p_, p_ + maxnumber + 9, v).ptr;
    }
    void put(char c) {
        room(1);
        *p_++ = c;
    }
    void put(const char *s) {
        std::size_t n = std::strlen(s);
        room(n);
        std::memcpy(p_, s, n);
        p_ += n;
    }
    // Writes what is left; false when the stream refused some of it.
    bool finish() {
        flush();
        return ok_ && std::fflush(f_) == 0;
    }

  private:
    // Longest number (shortest.h); an int32 takes 11 characters.
    static constexpr std::size_t maxnumber = mps::shortestmax;

    static char *write(char *p, int32_t v) { return std::to_chars(p, p + maxnumber, v).ptr; }
    static char *write(char *p, int8_t v) { return std::to_chars(p, p + maxnumber, v).ptr; }
    static char *write(char *p, int64_t v) { return std::to_chars(p, p + maxnumber + 9, v).ptr; }
    static char *write(char *p, double v) {
        if (std::isfinite(v))
            return mps::shortest(p, v);
        if (std::isnan(v)) { // the routine writes none; null keeps the JSON valid
            std::memcpy(p, "null", 4);
            return p + 4;
        }
        std::memcpy(p, v > 0 ? "1e999" : "-1e999", v > 0 ? 5 : 6);
        return p + (v > 0 ? 5 : 6);
    }
    void room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n)
            flush();
    }
    void flush() {
        std::size_t n = static_cast<std::size_t>(p_ - buf_.data());
        if (n > 0 && std::fwrite(buf_.data(), 1, n, f_) != n)
            ok_ = false;
        p_ = buf_.data();
    }

    std::FILE *f_;
    std::vector<char> buf_;
    char *p_, *end_;
    bool ok_ = true;
};

bool writejson(std::FILE *f, const std::string &path, const mpsio::problem &p) {
    json j(f);
    j.put('{');
    j.key("file", true);
    j.text(path);
    j.key("status");
    j.number(p.status);
    j.key("message");
    j.text(p.message);
    j.key("infinity");
    j.number(p.infinity);
    j.key("maxrows");
    j.number(p.cap.maxrows);
    j.key("maxcols");
    j.number(p.cap.maxcols);
    j.key("maxnz");
    j.number(p.cap.maxnz);
    // Where the capacities came from: "given" (no sizing pass), "sized"
    // (the sizing routine), "refused" (the sizing routine refused the file:
    // status and message are its own, and the routine was not called).
    j.key("sizing");
    j.text(!p.sized ? "given" : p.called ? "sized" : "refused");
    j.key("freeform");
    j.put(p.freeform ? "true" : "false");
    j.key("format");
    j.text(mpsio::formatname(p.read));
    j.key("model");
    j.text(mpsio::modelname(p.made));
    j.key("nrows");
    j.number(p.nrows);
    j.key("ncols");
    j.number(p.ncols);
    j.key("nnz");
    j.number(p.nnz);
    j.key("nqcols");
    j.number(p.nqcols);
    j.key("nqnz");
    j.number(p.nqnz);
    // After a failure: the line of the record refused (0 when none was).
    if (!p.ok()) {
        j.key("line");
        j.number(p.line);
        j.key("reason");
        j.text(p.reason);
    }
    // The arrays only when they are complete; after a failure the counts
    // say how far the routine got, and the arrays hold partial data.
    if (p.ok()) {
        j.key("problem_name");
        j.text(p.problemname());
        j.key("objective_name");
        j.text(p.objectivename());
        j.key("sense");
        j.number(p.sense);
        j.key("objective_rhs");
        j.number(p.objrhs);
        j.key("marker_columns");
        j.number(p.markers);
        // The notes in bit order: their texts, the lines of their first
        // occurrences and their counts.
        const std::vector<mpsio::note> notes = p.noted();
        j.texts("notes", notes.size(), [&](std::size_t k) { return std::string_view(notes[k].text); });
        std::vector<int64_t> lines, counts;
        for (const mpsio::note &n : notes) {
            lines.push_back(n.line);
            counts.push_back(n.count);
        }
        j.array("note_lines", lines);
        j.array("note_counts", counts);
        j.array("rowind", p.rowind);
        j.array("values", p.values);
        j.array("rhs", p.rhs);
        j.array("lower", p.lower);
        j.array("upper", p.upper);
        j.array("colcount", p.colcount);
        j.array("qcolcount", p.qcolcount);
        j.array("cost", p.cost);
        // The peers' model's later sections, as mpsinp.h lays them out
        // (rows and columns from 1, starts from 0); each an object with
        // its count(s) and arrays, the arrays empty when not read into.
        j.key("qc");
        j.put('{');
        j.innernumber("nrows", p.nqcrows, true);
        j.innernumber("nnz", p.nqcnz);
        j.innerarray("row", p.qcrow);
        j.innerarray("start", p.qcstart);
        j.innerarray("rowind", p.qcrowind);
        j.innerarray("colind", p.qccolind);
        j.innerarray("values", p.qcvalue);
        j.put("}");
        j.key("sos");
        j.put('{');
        j.innernumber("nsets", p.nsos, true);
        j.innernumber("nnz", p.nsosnz);
        j.innerarray("type", p.sostype);
        j.innerarray("priority", p.sospriority);
        j.innerarray("start", p.sosstart);
        j.innerarray("member", p.sosmember);
        j.innerarray("weight", p.sosweight);
        j.innertexts("names", p.sosnames.size() / 2, [&](std::size_t k) { return p.sosname(k); });
        j.put('}');
        j.key("cones");
        j.put('{');
        j.innernumber("ncones", p.ncones, true);
        j.innernumber("nnz", p.nconenz);
        j.innerarray("type", p.conetype);
        j.innerarray("parameter", p.coneparam);
        j.innerarray("start", p.conestart);
        j.innerarray("member", p.conemember);
        j.innertexts("names", p.conenames.size() / 2, [&](std::size_t k) { return p.conename(k); });
        j.put('}');
        j.key("indicators");
        j.put('{');
        j.innernumber("n", p.nind, true);
        j.innerarray("row", p.indrow);
        j.innerarray("col", p.indcol);
        j.innerarray("value", p.indvalue);
        j.put("}");
        j.array("integrality", p.integrality);
        j.texts("row_names", static_cast<std::size_t>(p.nrows), [&](std::size_t i) { return p.rowname(i); });
        j.texts("col_names", static_cast<std::size_t>(p.ncols), [&](std::size_t k) { return p.colname(k); });
    }
    j.put("\n}\n");
    return j.finish();
}

// ---- summary --------------------------------------------------------------

// The shortest text that reads back to v, by the library's rule
// (output/shortest.h, as --json and the writer write numbers); "0" for
// either zero.
std::string shortg(double v) {
    if (v == 0)
        return "0";
    char b[mps::shortestmax];
    return std::string(b, mps::shortest(b, v));
}

// What a successful read gives beyond the arrays: names, sense, integer
// and marker columns, the objective constant and the notes.
std::string model(const mpsio::problem &p) {
    std::string s;
    auto add = [&](const char *label, std::string_view v) {
        char b[16];
        std::snprintf(b, sizeof b, "%-10s ", label);
        (s += b).append(v) += '\n';
    };
    if (!p.problemname().empty())
        add("problem", p.problemname());
    const char *sense = p.sense < 0 ? "(maximise)" : "(minimise)";
    add("objective", p.objectivename().empty() ? sense : std::string(p.objectivename()) + "  " + sense);
    std::string sets;
    const std::pair<const char *, std::string_view> named[] = {
        {"RHS=", p.rhsname()}, {"RANGES=", p.rangesname()}, {"BOUNDS=", p.boundsname()}};
    for (const auto &[label, name] : named)
        if (!name.empty())
            ((sets += sets.empty() ? "" : ", ") += label).append(name);
    if (!sets.empty())
        add("sets", sets);
    int32_t count[4] = {0, 0, 0, 0}; // continuous, integer, semi-continuous, semi-integer
    for (int8_t k : p.integrality)
        ++count[k >= 0 && k <= 3 ? k : 0];
    if (count[1] > 0)
        add("integer", std::to_string(count[1]) + " columns");
    if (count[2] + count[3] > 0)
        add("semi", std::to_string(count[2]) + " semi-continuous, " + std::to_string(count[3]) +
                        " semi-integer columns");
    if (p.markers > 0)
        add("markers", std::to_string(p.markers) + " columns (the routine's model keeps them)");
    if (p.notes & MPSINP_NOTE_OBJRHS)
        add("objective", "constant -RHS = " + shortg(p.objconstant));
    // The peers' model's later sections.
    if (p.nqcrows > 0)
        add("qc", std::to_string(p.nqcrows) + " quadratic rows, " + std::to_string(p.nqcnz) + " entries");
    if (p.nsos > 0) {
        std::string t = std::to_string(p.nsos) + " sets";
        if (!p.sostype.empty()) {
            const auto s1 = std::count(p.sostype.begin(), p.sostype.end(), int8_t{1});
            t.append(" (S1 ").append(std::to_string(s1)).append(", S2 ");
            t.append(std::to_string(p.nsos - s1)).append(")");
        }
        add("sos", t.append(", ").append(std::to_string(p.nsosnz)).append(" members"));
    }
    if (p.ncones > 0)
        add("cones", std::to_string(p.ncones) + " cones, " + std::to_string(p.nconenz) + " members");
    if (p.nind > 0)
        add("indicators", std::to_string(p.nind));
    // A convention applied is a note; data passed over, and what is wrong
    // in the file, a warning with the line of its first occurrence.
    for (const mpsio::note &n : p.noted()) {
        if (n.convention() || n.line <= 0) {
            add(n.convention() ? "note" : "warning", n.text);
            continue;
        }
        std::string text = n.text;
        text.append(" (line ").append(std::to_string(n.line));
        if (n.count > 1)
            text.append(", ").append(std::to_string(n.count)).append(" times");
        add("warning", text.append(")"));
    }
    return s;
}

std::string summary(const std::string &path, const mpsio::problem &p) {
    std::string s;
    char b[256];
    // "%-10s %s\n", with no limit on the value's length (a path, a name).
    auto add = [&](const char *label, std::string_view v) {
        const std::size_t n = std::strlen(label);
        ((s += label).append(n < 10 ? 10 - n : 0, ' ') += ' ') += v;
        s += '\n';
    };
    add("file", path);
    add("format", mpsio::formatname(p.read));
    add("model", mpsio::modelname(p.made));
    add("rows", std::to_string(p.nrows));
    add("columns", std::to_string(p.ncols));
    add("entries", std::to_string(p.nnz));
    add("quadratic", std::to_string(p.nqnz) + " entries in " + std::to_string(p.nqcols) + " column runs");
    if (p.ok()) {
        const double inf = p.infinity;
        // Row types as the row bounds (relative to rhs) show them.
        int e = 0, l = 0, g = 0, r = 0, f = 0;
        for (int32_t i = 0; i < p.nrows; ++i) {
            double lo = p.lower[p.ncols + i], up = p.upper[p.ncols + i];
            if (lo == 0.0 && up == 0.0)
                ++e;
            else if (lo == -inf && up == 0.0)
                ++l;
            else if (lo == 0.0 && up == inf)
                ++g;
            else if (lo == -inf && up == inf)
                ++f;
            else
                ++r;
        }
        std::snprintf(b, sizeof b, "E %d  L %d  G %d  ranged %d  free %d", e, l, g, r, f);
        add("row types", b);
        // Column bounds.
        int dflt = 0, lower = 0, upper = 0, boxed = 0, fixed = 0, freec = 0;
        for (int32_t j = 0; j < p.ncols; ++j) {
            double lo = p.lower[j], up = p.upper[j];
            if (lo == up)
                ++fixed;
            else if (lo == -inf && up == inf)
                ++freec;
            else if (up == inf)
                ++(lo == 0.0 ? dflt : lower);
            else if (lo == -inf)
                ++upper;
            else
                ++boxed;
        }
        std::snprintf(b, sizeof b, "0..inf %d  lower %d  upper %d  boxed %d  fixed %d  free %d", dflt, lower,
                      upper, boxed, fixed, freec);
        add("bounds", b);
    }
    std::snprintf(b, sizeof b, "rows %d  columns %d  entries %d", p.cap.maxrows, p.cap.maxcols, p.cap.maxnz);
    add("capacity", b);
    add("status", std::to_string(p.status));
    if (p.warning())
        add("warning", p.message);
    else if (!p.ok())
        add("message", p.message);
    if (!p.ok() && !p.reason.empty())
        add("reason", p.reason);
    if (p.freeform)
        add("warning", mpsio::freeformwarning);
    if (p.ok())
        s += model(p);
    return s;
}

bool put(const std::string &s) {
    return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() && std::fflush(stdout) == 0;
}

// What the command line asks for.
struct options {
    bool asjson = false;
    bool given[3] = {false, false, false}; // --max-rows, --max-cols, --max-nz
    mpsio::capacities cap;
    double infinity = 1.0e30;
    mpsio::model model = mpsio::model::peers;
    bool lenient = false;
    mpsio::format form = mpsio::format::automatic;
    mpsio::format outform = mpsio::format::automatic; // the layout written with --write
    const char *path = nullptr;
    const char *out = nullptr; // --write
    bool help = false;
    bool version = false;
    int32_t *capof(int k) { return k == 0 ? &cap.maxrows : k == 1 ? &cap.maxcols : &cap.maxnz; }
    bool allgiven() const { return given[0] && given[1] && given[2]; }
};

// Reads the arguments into o: -1 to go on, otherwise the exit code (after
// the usage error has been written).
int parseargs(int argc, char **argv, options &o) {
    const char *capname[3] = {"--max-rows", "--max-cols", "--max-nz"};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasval = false;
        std::size_t eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            a = a.substr(0, eq);
            hasval = true;
        }
        auto value = [&](const char *&v) {
            if (hasval) {
                v = argv[i] + (eq + 1);
                return true;
            }
            if (i + 1 >= argc)
                return false;
            v = argv[++i];
            return true;
        };
        if ((a == "--help" || a == "-h") && !hasval) {
            o.help = true;
            return -1;
        } else if (a == "--version" && !hasval) {
            o.version = true;
            return -1;
        } else if (a == "--json" && !hasval) {
            o.asjson = true;
        } else if (a == "--write") {
            if (!value(o.out) || !*o.out)
                return fail("--write needs a file", "");
        } else if (a == "--infinity") {
            const char *v;
            if (!value(v) || !todouble(v, o.infinity))
                return fail("--infinity needs a number", "");
        } else if (a == "--format") {
            const char *v;
            if (!value(v) ||
                (std::strcmp(v, "fixed") != 0 && std::strcmp(v, "free") != 0 && std::strcmp(v, "auto") != 0))
                return fail("--format needs fixed, free or auto", "");
            o.form = std::strcmp(v, "fixed") == 0  ? mpsio::format::fixed
                     : std::strcmp(v, "free") == 0 ? mpsio::format::free
                                                   : mpsio::format::automatic;
        } else if (a == "--model") {
            const char *v;
            if (!value(v) || (std::strcmp(v, "peers") != 0 && std::strcmp(v, "routine") != 0))
                return fail("--model needs peers or routine", "");
            o.model = std::strcmp(v, "routine") == 0 ? mpsio::model::routine : mpsio::model::peers;
        } else if (a == "--lenient" && !hasval) {
            o.lenient = true;
        } else if (a == "--integer-bounds") {
            return fail("--integer-bounds is gone: the library makes the model; --model routine gives ",
                        "the routine's bounds");
        } else if (a == "--max-rows" || a == "--max-cols" || a == "--max-nz") {
            int k = a == "--max-rows" ? 0 : a == "--max-cols" ? 1 : 2;
            const char *v;
            if (!value(v) || !toint(v, *o.capof(k)))
                return fail(capname[k], " needs a 32-bit integer");
            o.given[k] = true;
        } else if (a == "--") {
            if (o.path || i + 2 != argc)
                return fail("exactly one FILE expected", "");
            o.path = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option ", argv[i]);
        } else {
            if (o.path)
                return fail("exactly one FILE expected", "");
            o.path = argv[i];
        }
    }
    if (!o.path)
        return fail("no FILE given", "");
    if (o.out && o.asjson)
        return fail("--write and --json don't go together", "");
    if (o.out) { // --format is the output's
        o.outform = o.form;
        o.form = mpsio::format::automatic;
    }
    return -1;
}

// One call with the capacities given, the sizing routine's for the others,
// lenient: report() fails a wrong file after showing it.
// Without all three, a source that can be read only once (standard input, a
// pipe, a FIFO) is copied to a temporary file, which is sized and read.
mpsio::problem readfile(options &o) {
    const char *source = std::strcmp(o.path, "-") == 0 ? "/dev/stdin" : o.path;
    if (o.allgiven())
        return mpsio::read(source, o.cap, o.infinity, o.model, o.form, mpsio::strictness::lenient);
    const mpsio::readable src(source);
    if (src.failure()) {
        mpsio::problem p;
        p.message = src.failure();
        return p;
    }
    mpsio::sizing z = mpsio::size(src.path(), o.form, o.model);
    int32_t *sized[3] = {&z.cap.maxrows, &z.cap.maxcols, &z.cap.maxnz};
    for (int k = 0; k < 3; ++k)
        if (o.given[k])
            *sized[k] = *o.capof(k);
    return mpsio::read(src.path(), z, o.infinity, mpsio::strictness::lenient);
}

// The JSON is the same bytes everywhere: on Windows, standard output is
// taken out of text mode, which writes each "\n" as "\r\n".
void bytesout() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// --write: the problem read, to the file asked for; the exit code. A read
// that failed is named as without --write, and nothing is written.
int convert(const options &o, const mpsio::problem &p) {
    if (!p.ok()) {
        if (p.line > 0)
            std::fprintf(stderr, "%s:%lld: %s\n", o.path, static_cast<long long>(p.line), p.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", o.path, p.message.c_str());
        return p.message.rfind("File not found:", 0) == 0 || (!p.called && !p.sized) ? 2 : 1;
    }
    if (!p.message.empty())
        std::fprintf(stderr, "mpsread: warning: %s\n", p.message.c_str());
    const char *out = std::strcmp(o.out, "-") == 0 ? "/dev/stdout" : o.out;
    const mpsio::written w = mpsio::write(out, p, o.outform);
    if (!w.ok()) {
        std::fprintf(stderr, "mpsread: %s: %s\n", o.out, w.message.c_str());
        return w.message.rfind("Can't write file:", 0) == 0 || w.message.rfind("Write error:", 0) == 0 ? 2
                                                                                                       : 1;
    }
    return 0;
}

// Writes the summary or the JSON, and gives the exit code.
int report(const options &o, const mpsio::problem &p) {
    if (!p.called && !p.sized) {
        std::fprintf(stderr, "mpsread: %s\n", p.message.c_str());
        return p.status == -2 ? 1 : 2;
    }
    if (o.out)
        return convert(o, p);
    if (o.asjson)
        bytesout();
    if (!(o.asjson ? writejson(stdout, o.path, p) : put(summary(o.path, p)))) {
        std::fprintf(stderr, "mpsread: cannot write the output\n");
        return 2;
    }
    // A failure is named on standard error with the line of its record,
    // and so is a wrong file when strict; with --json a warning goes there
    // as well, so that none is lost in a pipe.
    auto where = [&](int64_t line) {
        std::string s = o.path;
        if (line > 0)
            s.append(":").append(std::to_string(line));
        return s;
    };
    if (!p.ok())
        std::fprintf(stderr, "%s: %s\n", where(p.line).c_str(), p.failure().c_str());
    else if (o.asjson && !p.message.empty())
        std::fprintf(stderr, "mpsread: warning: %s\n", p.message.c_str());
    if (o.asjson && p.freeform)
        std::fprintf(stderr, "mpsread: warning: %s\n", mpsio::freeformwarning);
    const bool wrong = p.ok() && (p.notes & MPSINP_NOTES_WRONG) != 0;
    if (wrong && !o.lenient) {
        const mpsio::note n = p.firstwrong();
        std::fprintf(stderr, "%s: %s\n", where(n.line).c_str(), n.text.c_str());
        return 1;
    }
    if (o.asjson && p.ok())
        for (const mpsio::note &n : p.noted())
            if (!n.convention())
                std::fprintf(stderr, "mpsread: warning: %s: %s\n", where(n.line).c_str(), n.text.c_str());
    if (p.ok())
        return 0;
    return p.message.rfind("File not found:", 0) == 0 ? 2 : 1;
}

} // namespace

int main(int argc, char **argv) {
    options o;
    if (int rc = parseargs(argc, argv, o); rc >= 0)
        return rc;
    if (o.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (o.version) {
        std::fputs("mpsread " MPSINP_VERSION "\n", stdout);
        return 0;
    }
    return report(o, readfile(o));
}
