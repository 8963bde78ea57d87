// check_json.cpp - runs "mpsread --json [options] FILE", reads the JSON back
// and compares every count and array with a call of the routine mpsinpx
// made here with the same capacities, infinity and model (the peers', or
// the routine's when --model routine is among the options): numbers bit
// for bit, as the library made them; and the names, integrality, sense,
// objective RHS, notes with their lines and counts, the exit code (1 for a
// wrong file unless --lenient is among the options) and, after a failure,
// the line and the reason. Where the capacities came from the sizing task,
// it is called here too, for the same model: the capacities not given, the
// free-format flag, and, when it refused the file, status, message, line
// and reason must be its own.
//
// usage: check_json MPSREAD FILE [mpsread options]
//        check_json MPSREAD --every DIR...   every .mps file of the folders
//        check_json MPSREAD --netlib LIST DIR  every file of the list
//            (tests/netlib.tsv) in the Netlib folder, MPSINP_NETLIB_DIR when
//            set, else DIR; when all of those agree, those that are not
//            there are named in a skip (SKIPPED: ...)
// With --every and --netlib, every file must also be taken for fixed format
// (no free-format warning).
// Exit 0 when all agree.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "mpsinp.hpp"

namespace {

// The JSON that mpsread writes: one object of numbers, strings, arrays of
// numbers and objects of those (the later sections).
struct value {
    bool isarray = false, istext = false, isbool = false;
    double num = 0;
    std::string text;
    std::vector<double> items;
    std::vector<std::string> texts;                       // an array of strings
    std::shared_ptr<std::map<std::string, value>> object; // an object inside
};

struct parser {
    const std::string &s;
    std::size_t i = 0;
    bool bad = false;

    void ws() {
        while (i < s.size() && std::strchr(" \t\r\n", s[i]))
            ++i;
    }
    bool eat(char c) {
        ws();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    double number() {
        ws();
        const char *b = s.c_str() + i;
        char *e;
        double v = std::strtod(b, &e); // 1e999 reads as infinity
        if (e == b)
            bad = true;
        i += static_cast<std::size_t>(e - b);
        return v;
    }
    std::string text() {
        std::string out;
        if (!eat('"')) {
            bad = true;
            return out;
        }
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            if (c == '\\' && i < s.size()) {
                char e = s[i++];
                if (e == 'u' && i + 4 <= s.size()) {
                    out += static_cast<char>(std::strtol(s.substr(i, 4).c_str(), nullptr, 16));
                    i += 4;
                } else {
                    out += e;
                }
            } else {
                out += c;
            }
        }
        ++i;
        return out;
    }
    bool word(const char *w) {
        ws();
        const std::size_t n = std::strlen(w);
        if (s.compare(i, n, w) != 0)
            return false;
        i += n;
        return true;
    }
    std::map<std::string, value> object() {
        std::map<std::string, value> m;
        if (!eat('{'))
            bad = true;
        while (!bad && !eat('}')) {
            std::string k = text();
            if (!eat(':'))
                bad = true;
            value v;
            ws();
            if (i < s.size() && s[i] == '"') {
                v.istext = true;
                v.text = text();
            } else if (eat('[')) {
                v.isarray = true;
                while (!bad && !eat(']')) {
                    ws();
                    if (i < s.size() && s[i] == '"')
                        v.texts.push_back(text());
                    else
                        v.items.push_back(number());
                    eat(',');
                }
            } else if (i < s.size() && s[i] == '{') {
                v.object = std::make_shared<std::map<std::string, value>>(object());
            } else if (word("true")) {
                v.isbool = true;
                v.num = 1;
            } else if (word("false")) {
                v.isbool = true;
            } else {
                v.num = number();
            }
            m[k] = v;
            eat(',');
        }
        return m;
    }
};

int failures = 0;

void expect(bool ok, const std::string &what) {
    if (!ok) {
        std::printf("MISMATCH: %s\n", what.c_str());
        ++failures;
    }
}

// The same number: the same bits for a double (-0 is not 0), the same value
// for an integer.
bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool same(int32_t a, double b) { return static_cast<double>(a) == b; }
bool same(int8_t a, double b) { return static_cast<double>(a) == b; }
bool same(int64_t a, double b) { return static_cast<double>(a) == b; }

template <class T>
void samearray(std::map<std::string, value> &j, const char *key, const std::vector<T> &x, std::size_t n) {
    const value &v = j[key];
    expect(v.isarray, std::string(key) + " missing");
    expect(v.items.size() == n, std::string(key) + " length");
    for (std::size_t k = 0; k < n && k < v.items.size(); ++k)
        if (!same(x[k], v.items[k])) {
            expect(false, std::string(key) + "[" + std::to_string(k) + "]");
            break;
        }
}

std::string trim(const char *msg) {
    std::string m(msg, MPSINP_TEXTLEN);
    m.erase(m.find_last_not_of(' ') + 1);
    return m;
}

// One file: 0 when the JSON and the call agree, 1 when not, 2 when mpsread
// could not be run. fixedonly: the file must not be taken for free format.
int check(const char *mpsread, const char *file, char **opts, int nopts, bool fixedonly = false) {
    failures = 0;
    std::string cmd = std::string("'") + mpsread + "' --json";
    for (int k = 0; k < nopts; ++k)
        cmd += std::string(" '") + opts[k] + "'";
    cmd += std::string(" '") + file + "'";
    std::FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return 2;
    std::string out;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, got);
    int rc = pclose(p);
    parser ps{out};
    std::map<std::string, value> j = ps.object();
    if (ps.bad) {
        std::printf("unreadable JSON:\n%s\n", out.c_str());
        return 1;
    }

    // The sizing routine, when mpsread used it.
    const std::string sizing = j["sizing"].text;
    static const char *const capopt[3] = {"--max-rows", "--max-cols", "--max-nz"};
    bool capgiven[3] = {false, false, false};
    for (int k = 0; k < nopts; ++k)
        for (int c = 0; c < 3; ++c)
            capgiven[c] |= std::strncmp(opts[k], capopt[c], std::strlen(capopt[c])) == 0;
    const bool allgiven = capgiven[0] && capgiven[1] && capgiven[2];
    expect(j["sizing"].istext && sizing == (allgiven              ? "given"
                                            : sizing == "refused" ? "refused"
                                                                  : "sized"),
           "sizing: " + sizing);
    expect(j["freeform"].isbool, "freeform missing");
    int32_t zcap[3] = {0, 0, 0}, zfree = 0, zstatus = 0;
    int64_t znames = 0, zline = 0;
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, file, std::strlen(file));
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    bool routine = false, lenient = false;
    for (int k = 0; k < nopts; ++k) {
        routine |= std::strcmp(opts[k], "--model=routine") == 0 ||
                   (k + 1 < nopts && std::strcmp(opts[k], "--model") == 0 &&
                    std::strcmp(opts[k + 1], "routine") == 0);
        lenient |= std::strcmp(opts[k], "--lenient") == 0;
    }
    const int32_t model = routine ? MPSINP_MODEL_ROUTINE : MPSINP_MODEL_PEERS;
    // The layout asked for, mpsread's default automatic.
    int32_t layout = MPSINP_AUTO;
    for (int k = 0; k < nopts; ++k) {
        const char *v = std::strncmp(opts[k], "--format=", 9) == 0               ? opts[k] + 9
                        : std::strcmp(opts[k], "--format") == 0 && k + 1 < nopts ? opts[k + 1]
                                                                                 : nullptr;
        if (v)
            layout = std::strcmp(v, "fixed") == 0  ? MPSINP_FIXED
                     : std::strcmp(v, "free") == 0 ? MPSINP_FREE
                                                   : MPSINP_AUTO;
    }
    expect(j["model"].istext && j["model"].text == (routine ? "routine" : "peers"), "model");
    std::string zreason;
    mpsio::latercaps zlater; // the later sections' room: the sizing task's, none when not sized
    if (!allgiven) {
        // The sizing task: the twenty arguments' arrays are left alone.
        mpsinp_extra z;
        std::memset(&z, 0, sizeof z);
        z.size = sizeof z;
        z.task = MPSINP_SIZE;
        z.model = model;
        z.format = layout;
        int32_t n[5], iv[3], cap[3] = {0, 0, 0};
        double dv[4], zinf = 0;
        mpsinpx(&ft, &n[0], &n[1], &n[2], &n[3], &n[4], &iv[0], &dv[0], &dv[1], &dv[2], &dv[3], &iv[1],
                &iv[2], &zinf, &cap[0], &cap[1], &cap[2], &dv[0], &zstatus, &mt, &z);
        if (zstatus == 0) {
            zcap[0] = z.maxrows;
            zcap[1] = z.maxcols;
            zcap[2] = z.maxnz;
            zfree = z.freeform;
            znames = z.namebytes;
            zlater = {z.maxqcrows, z.maxqcnz, z.maxsos, z.maxsosnz, z.maxcones, z.maxconenz, z.maxind};
        }
        zline = z.line;
        zreason = z.reason;
        expect((sizing == "refused") == (zstatus != 0), "sizing refused: " + sizing);
        expect(j["freeform"].num == (zstatus == 0 && zfree != 0), "freeform flag");
    } else {
        expect(j["freeform"].num == 0, "freeform without a sizing pass");
    }
    if (fixedonly)
        expect(j["freeform"].num == 0, "a fixed-format file taken for free format");
    if (sizing == "refused") {
        const std::string message = trim(msg);
        expect(j["status"].num == zstatus, "status of the sizing routine");
        expect(j["message"].text == message, "message: " + j["message"].text + " / " + message);
        expect(j["nrows"].num == 0 && j["ncols"].num == 0 && j["nnz"].num == 0, "counts after a refusal");
        expect(!j["rowind"].isarray, "arrays written after a refusal");
        expect(j["line"].num == static_cast<double>(zline), "line of the sizing task's refusal");
        expect(j["reason"].istext && j["reason"].text == zreason, "reason of the sizing task's refusal");
        const int code = message.rfind("File not found:", 0) == 0 ? 2 : 1;
        expect(WIFEXITED(rc) && WEXITSTATUS(rc) == code, "exit code");
        if (failures == 0)
            std::printf("ok: %s: sizing refused it, status %d: %s\n", file, zstatus, message.c_str());
        else
            std::printf("FAILED: %s\n", file);
        return failures == 0 ? 0 : 1;
    }

    // The same call, made here.
    int32_t maxrows = static_cast<int32_t>(j["maxrows"].num),
            maxcols = static_cast<int32_t>(j["maxcols"].num), maxnz = static_cast<int32_t>(j["maxnz"].num);
    double inf = j["infinity"].num;
    const int32_t jcap[3] = {maxrows, maxcols, maxnz};
    for (int c = 0; c < 3; ++c)
        if (sizing == "sized" && !capgiven[c])
            expect(jcap[c] == zcap[c], "capacity " + std::to_string(c) + " is not the sizing routine's");
    std::size_t mr = maxrows > 0 ? maxrows : 0, mc = maxcols > 0 ? maxcols : 0, mz = maxnz > 0 ? maxnz : 0;
    std::vector<int32_t> rowind(mz + 1), colcount(mc + 1), qcolcount(mc + 1);
    std::vector<double> values(mz + 1), rhs(mr + 1), lower(mc + mr + 1), upper(mc + mr + 1), cost(mc + 1);
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0, status = 0;
    // Room for names of up to 8 characters, the problem's up to 255.
    const int64_t namecap = std::max<int64_t>(znames, 8 * static_cast<int64_t>(mr + mc + 4) + 255);
    std::string names(static_cast<std::size_t>(namecap) + 1, '\0');
    std::vector<int64_t> rownames(mr + 1), colnames(mc + 1);
    std::vector<int8_t> kind(mc + 1);
    mpsinp_extra x;
    std::memset(&x, 0, sizeof x);
    x.size = sizeof x;
    x.task = MPSINP_READ;
    x.model = model;
    x.format = layout;
    x.names = names.data();
    x.namecap = namecap;
    x.rownames = rownames.data();
    x.colnames = colnames.data();
    x.colkind = kind.data();
    // The later sections' arrays at the room the sizing task gave, as
    // mpsread takes it.
    const auto n = [](int32_t v) { return static_cast<std::size_t>(v > 0 ? v : 0) + 1; };
    std::vector<int32_t> qcrow(n(zlater.maxqcrows)), qcstart(n(zlater.maxqcrows) + 1),
        qcrowind(n(zlater.maxqcnz)), qccolind(n(zlater.maxqcnz)), sospriority(n(zlater.maxsos)),
        sosstart(n(zlater.maxsos) + 1), sosmember(n(zlater.maxsosnz)), conestart(n(zlater.maxcones) + 1),
        conemember(n(zlater.maxconenz)), indrow(n(zlater.maxind)), indcol(n(zlater.maxind));
    std::vector<double> qcvalue(n(zlater.maxqcnz)), sosweight(n(zlater.maxsosnz)),
        coneparam(n(zlater.maxcones));
    std::vector<int8_t> sostype(n(zlater.maxsos)), conetype(n(zlater.maxcones)), indvalue(n(zlater.maxind));
    std::vector<int64_t> sosnames(2 * n(zlater.maxsos)), conenames(2 * n(zlater.maxcones));
    if (zlater.maxqcrows > 0) {
        x.maxqcrows = zlater.maxqcrows, x.maxqcnz = zlater.maxqcnz;
        x.qcrow = qcrow.data(), x.qcstart = qcstart.data(), x.qcrowind = qcrowind.data();
        x.qccolind = qccolind.data(), x.qcvalue = qcvalue.data();
    }
    if (zlater.maxsos > 0) {
        x.maxsos = zlater.maxsos, x.maxsosnz = zlater.maxsosnz;
        x.sostype = sostype.data(), x.sospriority = sospriority.data(), x.sosstart = sosstart.data();
        x.sosmember = sosmember.data(), x.sosweight = sosweight.data(), x.sosnames = sosnames.data();
    }
    if (zlater.maxcones > 0) {
        x.maxcones = zlater.maxcones, x.maxconenz = zlater.maxconenz;
        x.conetype = conetype.data(), x.coneparam = coneparam.data(), x.conestart = conestart.data();
        x.conemember = conemember.data(), x.conenames = conenames.data();
    }
    if (zlater.maxind > 0) {
        x.maxind = zlater.maxind;
        x.indrow = indrow.data(), x.indcol = indcol.data(), x.indvalue = indvalue.data();
    }
    mpsinpx(&ft, &nrows, &ncols, &nnz, &nqcols, &nqnz, rowind.data(), values.data(), rhs.data(), lower.data(),
            upper.data(), colcount.data(), qcolcount.data(), &inf, &maxrows, &maxcols, &maxnz, cost.data(),
            &status, &mt, &x);
    const std::string message = trim(msg);

    expect(j["file"].text == file, "file");
    expect(j["status"].num == status, "status");
    expect(j["message"].text == message, "message: " + j["message"].text + " / " + message);
    const bool wrong = status == 0 && (x.notes & MPSINP_NOTES_WRONG) != 0;
    expect(WIFEXITED(rc) && WEXITSTATUS(rc) == (status == 0 && !(wrong && !lenient) ? 0 : 1), "exit code");
    if (status == 0) {
        expect(j["nrows"].num == nrows && j["ncols"].num == ncols && j["nnz"].num == nnz, "counts");
        expect(j["nqcols"].num == nqcols && j["nqnz"].num == nqnz, "quadratic counts");
        const std::size_t r = static_cast<std::size_t>(nrows), c = static_cast<std::size_t>(ncols);
        const std::size_t q = static_cast<std::size_t>(nnz + nqnz);
        samearray(j, "rowind", rowind, q);
        samearray(j, "values", values, q);
        samearray(j, "rhs", rhs, r);
        samearray(j, "lower", lower, c + r);
        samearray(j, "upper", upper, c + r);
        samearray(j, "colcount", colcount, c);
        samearray(j, "qcolcount", qcolcount, c + 1);
        samearray(j, "cost", cost, c);
        // integrality from the kinds: 3 semi-integer, 2 semi-continuous, 1
        // integer; the marker columns of the routine's model counted.
        std::vector<int8_t> integrality(c);
        int32_t markers = 0;
        for (std::size_t k = 0; k < c; ++k) {
            integrality[k] = (kind[k] & MPSINP_KIND_SEMIINT)    ? 3
                             : (kind[k] & MPSINP_KIND_SEMICONT) ? 2
                             : (kind[k] & MPSINP_KIND_INTEGER)  ? 1
                                                                : 0;
            markers += (kind[k] & MPSINP_KIND_MARKER) != 0;
        }
        samearray(j, "integrality", integrality, c);
        expect(j["marker_columns"].num == markers, "marker_columns");
        if (!routine)
            expect(markers == 0, "a marker column in the peers' model");
        // The names, from the offsets.
        auto piece = [&](int64_t b, int64_t e) {
            return names.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b));
        };
        std::vector<std::string> rn, cn;
        for (std::size_t i = 0; i < r; ++i)
            rn.push_back(piece(rownames[i], rownames[i + 1]));
        for (std::size_t k = 0; k < c; ++k)
            cn.push_back(piece(colnames[k], colnames[k + 1]));
        expect(j["row_names"].isarray && j["row_names"].texts == rn, "row_names");
        expect(j["col_names"].isarray && j["col_names"].texts == cn, "col_names");
        expect(j["problem_name"].istext && j["problem_name"].text == piece(x.setnames[0], x.setnames[1]),
               "problem_name");
        expect(j["objective_name"].istext && j["objective_name"].text == piece(x.setnames[1], x.setnames[2]),
               "objective_name");
        expect(j["sense"].num == x.sense, "sense");
        expect(same(x.objrhs, j["objective_rhs"].num), "objective_rhs");
        std::vector<std::string> notes;
        std::vector<int64_t> lines, counts;
        for (int b = 0; b < 32; ++b)
            if (static_cast<uint32_t>(x.notes) >> b & 1u) {
                notes.push_back(mpsio::notetextof(b, routine ? mpsio::model::routine : mpsio::model::peers));
                lines.push_back(x.noteline[b]);
                counts.push_back(x.notecount[b]);
            }
        expect(j["notes"].isarray && j["notes"].texts == notes, "notes");
        samearray(j, "note_lines", lines, lines.size());
        samearray(j, "note_counts", counts, counts.size());
        expect(!j.count("line"), "line written after a success");
        // The later sections: each an object of its counts and arrays, the
        // arrays empty where the call was given no room for them.
        const auto inner = [&](const char *k) -> std::map<std::string, value> & {
            static std::map<std::string, value> none;
            expect(j[k].object != nullptr, std::string(k) + " missing");
            return j[k].object ? *j[k].object : none;
        };
        const auto names2 = [&](const std::vector<int64_t> &at, int32_t m, bool given) {
            std::vector<std::string> v;
            for (int32_t k = 0; given && k < m; ++k)
                v.push_back(
                    piece(at[2 * static_cast<std::size_t>(k)], at[2 * static_cast<std::size_t>(k) + 1]));
            return v;
        };
        auto &qc = inner("qc");
        const bool qcgiven = x.qcrow != nullptr, sosgiven = x.sostype != nullptr,
                   conesgiven = x.conetype != nullptr, indgiven = x.indrow != nullptr;
        const auto len = [](bool given, int64_t m) { return given ? static_cast<std::size_t>(m) : 0; };
        expect(qc["nrows"].num == x.nqcrows && qc["nnz"].num == x.nqcnz, "qc counts");
        samearray(qc, "row", qcrow, len(qcgiven, x.nqcrows));
        samearray(qc, "start", qcstart, len(qcgiven, x.nqcrows + 1));
        samearray(qc, "rowind", qcrowind, len(qcgiven, x.nqcnz));
        samearray(qc, "colind", qccolind, len(qcgiven, x.nqcnz));
        samearray(qc, "values", qcvalue, len(qcgiven, x.nqcnz));
        auto &sos = inner("sos");
        expect(sos["nsets"].num == x.nsos && sos["nnz"].num == x.nsosnz, "sos counts");
        samearray(sos, "type", sostype, len(sosgiven, x.nsos));
        samearray(sos, "priority", sospriority, len(sosgiven, x.nsos));
        samearray(sos, "start", sosstart, len(sosgiven, x.nsos + 1));
        samearray(sos, "member", sosmember, len(sosgiven, x.nsosnz));
        samearray(sos, "weight", sosweight, len(sosgiven, x.nsosnz));
        expect(sos["names"].texts == names2(sosnames, x.nsos, sosgiven), "sos names");
        auto &cones = inner("cones");
        expect(cones["ncones"].num == x.ncones && cones["nnz"].num == x.nconenz, "cone counts");
        samearray(cones, "type", conetype, len(conesgiven, x.ncones));
        samearray(cones, "parameter", coneparam, len(conesgiven, x.ncones));
        samearray(cones, "start", conestart, len(conesgiven, x.ncones + 1));
        samearray(cones, "member", conemember, len(conesgiven, x.nconenz));
        expect(cones["names"].texts == names2(conenames, x.ncones, conesgiven), "cone names");
        auto &ind = inner("indicators");
        expect(ind["n"].num == x.nind, "indicator count");
        samearray(ind, "row", indrow, len(indgiven, x.nind));
        samearray(ind, "col", indcol, len(indgiven, x.nind));
        samearray(ind, "value", indvalue, len(indgiven, x.nind));
        if (routine)
            expect(x.nqcrows + x.nsos + x.ncones + x.nind == 0, "a later section on the routine's model");
    } else {
        expect(j["nrows"].num == nrows && j["ncols"].num == ncols && j["nnz"].num == nnz, "counts");
        expect(j["nqcols"].num == nqcols && j["nqnz"].num == nqnz, "quadratic counts");
        expect(!j["rowind"].isarray, "arrays written after a failure");
        expect(!j["row_names"].isarray, "names written after a failure");
        expect(j["line"].num == static_cast<double>(x.line), "line");
        expect(j["reason"].istext && j["reason"].text == mpsio::detail::reasonof(x), "reason");
    }
    if (failures == 0)
        std::printf("ok: %s: status %d, %d rows, %d columns, %d + %d entries\n", file, status, nrows, ncols,
                    nnz, nqnz);
    else
        std::printf("FAILED: %s\n", file);
    return failures == 0 ? 0 : 1;
}

// Every file of the list; 1 when any disagrees, or when there is none.
int checkfiles(const char *mpsread, const std::vector<std::string> &files) {
    int rc = files.empty() ? 1 : 0, n = 0;
    for (const std::string &f : files) {
        int r = check(mpsread, f.c_str(), nullptr, 0, true);
        rc = std::max(rc, r);
        n += r == 0;
    }
    std::printf("%d of %zu files agree\n", n, files.size());
    return rc;
}

// Every .mps file of the folders, in name order.
int checkall(const char *mpsread, const std::vector<std::string> &dirs) {
    std::vector<std::string> files;
    for (const std::string &d : dirs)
        for (const auto &e : std::filesystem::directory_iterator(d))
            if (e.path().extension() == ".mps")
                files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return checkfiles(mpsread, files);
}

// The Netlib files of the list (tests/netlib.tsv: a name first on each line
// after the header, "#" lines aside) that the folder holds; a skip that
// names the others, only when those that are there all agree.
int checknetlib(const char *mpsread, const char *list, const std::string &dir) {
    std::vector<std::string> files;
    std::string missing;
    std::FILE *f = std::fopen(list, "r");
    if (!f)
        return 2;
    char line[512];
    bool header = true;
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '#' || line[0] == '\n')
            continue;
        const std::string name(line, std::strcspn(line, "\t\n"));
        if (std::exchange(header, false))
            continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir + "/" + name, ec))
            files.push_back(dir + "/" + name);
        else
            missing += (missing.empty() ? "" : " ") + name;
    }
    std::fclose(f);
    const int rc = files.empty() ? 0 : checkfiles(mpsread, files);
    if (rc == 0 && !missing.empty())
        std::printf("SKIPPED: not in the Netlib folder %s: %s (%s)\n", dir.c_str(), missing.c_str(),
                    MPSINP_NETLIB_HINT);
    return rc;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[2], "--every") == 0)
        return checkall(argv[1], std::vector<std::string>(argv + 3, argv + argc));
    if (std::strcmp(argv[2], "--netlib") == 0) {
        if (argc != 5)
            return 2;
        const char *env = std::getenv("MPSINP_NETLIB_DIR");
        return checknetlib(argv[1], argv[3], env && *env ? env : argv[4]);
    }
    return check(argv[1], argv[2], argv + 3, argc - 3);
}
