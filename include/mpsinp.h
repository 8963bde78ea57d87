/*
 * mpsinp.h - read a linear or quadratic programme from a fixed-column MPS
 * file into arrays that the caller owns.
 *
 * One routine, mpsinp(). Every argument is passed by address. Arrays are
 * indexed from 1 in the description below: x(k) is x[k - 1] in C.
 *
 *   fname      in   text, 99 characters: path, blank-padded
 *   nrows      out  number of rows (the objective row not counted)
 *   ncols      out  number of columns, F columns included
 *   nnz        out  number of constraint-matrix entries
 *   nqcols     out  number of column runs in the quadratic part
 *   nqnz       out  number of quadratic entries
 *   rowind     out  int32[maxnz]: row of each matrix entry, then the second
 *                   column of each quadratic entry (positions after nnz)
 *   values     out  double[maxnz]: value of the entry at the same position
 *   rhs        out  double[maxrows]: right-hand side of each row
 *   lower      out  double[maxcols + maxrows]: column bounds, then row
 *   upper      out  double[maxcols + maxrows]: bounds relative to rhs
 *   colcount   out  int32[maxcols]: matrix entries per column
 *   qcolcount  out  int32[maxcols + 1]: quadratic entries per column;
 *                   qcolcount(ncols + 1) is the position after the last one
 *   infinity   in   value written for an infinite bound or range
 *   maxrows    in   row capacity
 *   maxcols    in   column capacity, F columns included
 *   maxnz      in   entry capacity, matrix and quadratic entries together
 *   cost       out  double[maxcols]: objective coefficient of each column
 *   status     out  0 success, -1 file/content/capacity failure,
 *                   -2 working storage could not be reserved
 *   message    out  text, 99 characters: blank after a clean success,
 *                   otherwise the last message written
 *
 * The routine never writes past the elements listed above, prints nothing,
 * writes no file and keeps no state between calls.
 *
 * mpssize() reads a file once, as mpsinp() does, and gives capacities with
 * which mpsinp() cannot fail for lack of room: the rows exactly, the
 * columns exactly (F columns included), the entries as the records hold
 * them (at most one more than each pair with a row name and a non-zero
 * value, every quadratic entry and two per F row).
 *
 *   fname      in   text, 99 characters: path, blank-padded
 *   maxrows    out  row capacity          \  written only when
 *   maxcols    out  column capacity        > status is 0
 *   maxnz      out  entry capacity        /
 *   freeform   out  1 when the file looks like free-format MPS (its NAME
 *                   record ends in FREE, or one of its records can't be
 *                   fixed columns: text in a column that fixed format
 *                   leaves blank, a field off its column or past column
 *                   61), which mpsinp() does not read (mpsinpx() does);
 *                   otherwise 0
 *   status     out  0, or as mpsinp() for a file it can't open (-1), a file
 *                   that is no MPS file (-1), or storage (-2)
 *   message    out  text, 99 characters: blank after success, otherwise
 *                   mpsinp()'s message for the same failure
 *
 * mpsinpx() reads exactly as mpsinp() does, with the same twenty arguments,
 * and gives in a twenty-first, an mpsinp_extra (below), what those arrays
 * cannot hold: names, integer and marker columns, the objective sense and
 * the objective row's RHS, line numbers and notes. On every file that
 * mpsinp() reads, its twenty outputs are byte for byte mpsinp()'s. It also
 * reads an OBJSENSE section between NAME and ROWS, which mpsinp() refuses.
 * With task MPSINP_SIZE it reads the file once as mpssize() does and gives
 * the capacities, the name storage and the free-format flag in the extra
 * instead, leaving the twenty arguments' arrays alone. For both tasks the
 * extra's path, when given, names the file in place of fname: a path of
 * any length. With model MPSINP_MODEL_PEERS it gives, in the same arrays,
 * the model that other solvers' MPS readers make of the file instead of
 * mpsinp()'s; every point where a reading is not what the file says is
 * noted with its first line and a count, and a failed read says what
 * failed in reason. That model also reads RHS, RANGES and BOUNDS in any
 * order (RHS may be missing), OBJNAME, and the sections real files hold
 * after them: QUADOBJ in any order, QMATRIX and QSECTION into the same
 * quadratic part, and quadratic rows (QCMATRIX, QSECTION), SOS sets, cones
 * (CSECTION) and indicator constraints into arrays of the extra
 * (docs/sections.md).
 */
#ifndef MPSINP_H
#define MPSINP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention: the standard (callee pops) convention on 32-bit x86,
   the platform's only one elsewhere. */
#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER) || defined(__MINGW32__) || defined(__CYGWIN__)
#define MPSINP_CALL __stdcall
#else
#define MPSINP_CALL __attribute__((stdcall))
#endif
#else
#define MPSINP_CALL
#endif

/* Export attribute of the library build; empty for callers. */
#ifndef MPSINP_API
#if defined(MPSINP_BUILDING)
#if defined(_WIN32) || defined(__CYGWIN__)
#define MPSINP_API __declspec(dllexport)
#else
#define MPSINP_API __attribute__((visibility("default")))
#endif
#else
#define MPSINP_API
#endif
#endif

/* A text argument: the address of its first character and a length. The
   length is never read; the routine always uses 99 characters at addr. On a
   32-bit build this is a pair of 32-bit words. */
typedef struct mpsinp_text {
    char *addr;
    int32_t len;
} mpsinp_text;

/* Number of characters the routine uses of each text argument. */
#define MPSINP_TEXTLEN 99

MPSINP_API void MPSINP_CALL mpsinp(const mpsinp_text *fname, int32_t *nrows, int32_t *ncols, int32_t *nnz,
                                   int32_t *nqcols, int32_t *nqnz, int32_t *rowind, double *values,
                                   double *rhs, double *lower, double *upper, int32_t *colcount,
                                   int32_t *qcolcount, const double *infinity, const int32_t *maxrows,
                                   const int32_t *maxcols, const int32_t *maxnz, double *cost,
                                   int32_t *status, mpsinp_text *message);

/* What mpsinpx() gives beyond mpsinp(). The caller sets size to
   sizeof(mpsinp_extra) and every member marked in; a null array means not
   wanted. Members are only ever added at the end: the routine reads and
   writes the first size bytes alone, so a caller built with an older
   header keeps working. Offsets into names count from 0. */
typedef struct mpsinp_extra {
    int32_t size; /* in: sizeof(mpsinp_extra) */
    int32_t task; /* in: MPSINP_READ or MPSINP_SIZE */

    /* Names, trailing blanks removed, one after another in names: row i's
       name is names[rownames(i) .. rownames(i + 1) - 1], column j's (an F
       column takes its row's) names[colnames(j) .. colnames(j + 1) - 1];
       rownames(nrows + 1) is colnames(1). After the columns stand the
       problem name (the NAME record's: in fixed columns its name field,
       columns 15 to 22, or the first word after NAME, as far as the
       line's first 80 bytes hold it; in free format its first word after
       NAME, whole), the objective row's name and the names of the RHS,
       RANGES and BOUNDS sets that were read: name k (0 to 4) is
       names[setnames[k] .. setnames[k + 1] - 1]; on the peers' model the
       names of SOS sets and cones stand between the columns' and these
       (sosnames, conenames). Wanted when names, rownames and colnames are
       all given. */
    char *names;         /* out: namecap bytes */
    int64_t namecap;     /* in */
    int64_t *rownames;   /* out: int64[maxrows + 1] */
    int64_t *colnames;   /* out: int64[maxcols + 1] */
    int64_t setnames[6]; /* out */
    int64_t namelen;     /* out: bytes the names take; none is stored past namecap */

    int8_t *colkind; /* out: int8[maxcols], MPSINP_KIND_ bits per column */

    double objrhs;   /* out: the objective row's RHS value as the file gives it, 0 when none */
    int32_t sense;   /* out: 1 minimise, -1 maximise (OBJSENSE MAX) */
    int32_t notes;   /* out: MPSINP_NOTE_ bits, what the file held that the arrays do not show */
    int64_t line;    /* out: line of the record at which the read failed; 0 for none */
    int64_t warnline; /* out: line of the first quadratic entry skipped with a warning; 0 for none */

    /* MPSINP_SIZE: written when status is 0. */
    int32_t maxrows, maxcols, maxnz; /* capacities, as mpssize() gives them */
    int32_t freeform;                /* as mpssize() gives it */
    int64_t namebytes;               /* room for the names */

    /* The layout of the file (both tasks). */
    int32_t format;     /* in: MPSINP_FIXED, MPSINP_FREE or MPSINP_AUTO */
    int32_t formatread; /* out: MPSINP_FIXED or MPSINP_FREE, the layout read */

    /* The file to read (both tasks), a path of any length: NUL-terminated,
       taken byte for byte (no blanks removed). When not null it is used
       in place of fname, which is then not read (it may be null). A file
       that can't be opened gives "File not found:" and the path as fname
       shows it, its first 80 characters; a longer path shows "..." and the
       last characters that fit, from the start of a UTF-8 character. */
    const char *path; /* in: null for fname */

    /* The model read. MPSINP_MODEL_ROUTINE gives exactly mpsinp()'s arrays.
       MPSINP_MODEL_PEERS gives the model that other solvers' MPS readers make
       of the same file, in the same arrays: no marker columns, LI/UI/SC/SI
       values applied, integer columns [0, 1] unless a bound names them, MI
       leaving the upper bound alone, no N row after the first, and a '*'
       starting a comment only in column 1. */
    int32_t model;         /* in: MPSINP_MODEL_ROUTINE (0) or MPSINP_MODEL_PEERS (1) */
    int32_t reserved33;    /* padding, 0 */
    int64_t noteline[32];  /* out: line of the first occurrence of note bit k, 0 for none */
    int64_t notecount[32]; /* out: how many times note bit k occurred */
    char reason[200];      /* out: NUL-terminated: what failed and where, when status is -1; else "" */

    /* The sections after the linear ones that the arrays above can't hold,
       read on the peers' model alone (on the routine's model every count
       stays 0 and no array is written): quadratic constraints, SOS sets,
       cones and indicator constraints. Rows and columns are numbered from 1
       as in the arrays above; starts count from 0. Each group is wanted
       when all its arrays are given; a group not wanted is still read and
       counted (its n members say how many the file holds). A capacity is
       in for MPSINP_READ, and out for MPSINP_SIZE: what the file needs. A
       wanted group that its capacities can't hold fails the call. */

    /* Quadratic constraints: a QCMATRIX or QSECTION section whose header
       names a row other than the objective. Quadratic row k (0 to
       nqcrows - 1) is row qcrow[k]; its entries are qcstart[k] to
       qcstart[k + 1] - 1, each the entry (qcrowind, qccolind) = qcvalue of
       the row's matrix Q in its term x'Qx, whole: a QCMATRIX's entries as
       written, a QSECTION's (lower triangle) with each entry off the
       diagonal given twice, at (i, j) and (j, i). */
    int32_t maxqcrows; /* in: room for quadratic rows (MPSINP_SIZE: out) */
    int32_t maxqcnz;   /* in: room for their entries (MPSINP_SIZE: out) */
    int32_t nqcrows;   /* out */
    int32_t nqcnz;     /* out */
    int32_t *qcrow;    /* out: int32[maxqcrows] */
    int32_t *qcstart;  /* out: int32[maxqcrows + 1] */
    int32_t *qcrowind; /* out: int32[maxqcnz] */
    int32_t *qccolind; /* out: int32[maxqcnz] */
    double *qcvalue;   /* out: double[maxqcnz] */

    /* SOS sets (the SOS section): set k (0 to nsos - 1) has type
       sostype[k] (1 or 2), priority sospriority[k] (0 when none is given)
       and members sosstart[k] to sosstart[k + 1] - 1, each a column
       sosmember with its weight sosweight (0 when none is given). Its name
       is names[sosnames[2k] .. sosnames[2k + 1] - 1], when names are wanted. */
    int32_t maxsos;       /* in: room for sets (MPSINP_SIZE: out) */
    int32_t maxsosnz;     /* in: room for their members (MPSINP_SIZE: out) */
    int32_t nsos;         /* out */
    int32_t nsosnz;       /* out */
    int8_t *sostype;      /* out: int8[maxsos] */
    int32_t *sospriority; /* out: int32[maxsos] */
    int32_t *sosstart;    /* out: int32[maxsos + 1] */
    int32_t *sosmember;   /* out: int32[maxsosnz] */
    double *sosweight;    /* out: double[maxsosnz] */
    int64_t *sosnames;    /* out: int64[2 * maxsos], offsets into names */

    /* Cones (a CSECTION section each): cone k has type conetype[k]
       (MPSINP_CONE_), parameter coneparam[k] (0 when none is given) and
       members conestart[k] to conestart[k + 1] - 1, the columns conemember
       in the file's order. Its name is names[conenames[2k] ..
       conenames[2k + 1] - 1], when names are wanted. */
    int32_t maxcones;     /* in: room for cones (MPSINP_SIZE: out) */
    int32_t maxconenz;    /* in: room for their members (MPSINP_SIZE: out) */
    int32_t ncones;       /* out */
    int32_t nconenz;      /* out */
    int8_t *conetype;     /* out: int8[maxcones] */
    double *coneparam;    /* out: double[maxcones] */
    int32_t *conestart;   /* out: int32[maxcones + 1] */
    int32_t *conemember;  /* out: int32[maxconenz] */
    int64_t *conenames;   /* out: int64[2 * maxcones], offsets into names */

    /* Indicator constraints (the INDICATORS section): constraint k says
       that row indrow[k] holds when the binary column indcol[k] takes the
       value indvalue[k] (0 or 1). */
    int32_t maxind;   /* in: room for indicator constraints (MPSINP_SIZE: out) */
    int32_t nind;     /* out */
    int32_t *indrow;  /* out: int32[maxind] */
    int32_t *indcol;  /* out: int32[maxind] */
    int8_t *indvalue; /* out: int8[maxind] */
} mpsinp_extra;

#define MPSINP_FIXED 0 /* fixed columns, as mpsinp() reads them */
#define MPSINP_FREE 1  /* free format: fields apart by blanks or tabs, names of any length */
#define MPSINP_AUTO 2  /* free when the NAME record ends in FREE, or when one of the
                          records can't be fixed columns (a late one: the file is read
                          again from its start in free format); otherwise fixed */

#define MPSINP_MODEL_ROUTINE 0 /* the routine's model: mpsinp()'s arrays exactly */
#define MPSINP_MODEL_PEERS 1   /* the model the peers' MPS readers make of the file */

#define MPSINP_CONE_QUAD 1  /* x1 >= ||(x2, ..., xn)|| */
#define MPSINP_CONE_RQUAD 2 /* 2 x1 x2 >= ||(x3, ..., xn)||^2, x1, x2 >= 0 */
#define MPSINP_CONE_PEXP 3  /* primal exponential cone */
#define MPSINP_CONE_PPOW 4  /* primal power cone, its exponent the parameter */
#define MPSINP_CONE_DEXP 5  /* dual exponential cone */
#define MPSINP_CONE_DPOW 6  /* dual power cone, its exponent the parameter */
#define MPSINP_CONE_ZERO 7  /* every member 0 */

#define MPSINP_READ 0 /* read the file into the arrays */
#define MPSINP_SIZE 1 /* give the capacities and the name storage alone */

#define MPSINP_KIND_INTEGER 1   /* between INTORG and INTEND markers, or a BV, LI or UI bound */
#define MPSINP_KIND_MARKER 2    /* the empty column that a marker line starts */
#define MPSINP_KIND_BOUNDED 4   /* a BOUNDS record of the chosen set names it */
#define MPSINP_KIND_BINARY 8    /* a BV bound */
#define MPSINP_KIND_SEMICONT 16 /* an SC bound: 0 or between the bounds (peers' model) */
#define MPSINP_KIND_SEMIINT 32  /* an SI bound: 0 or an integer between the bounds (peers' model) */

#define MPSINP_NOTE_MIBOUND 1       /* an MI bound: the upper bound is set to 0 */
#define MPSINP_NOTE_ERANGE 2        /* a range on an E row */
#define MPSINP_NOTE_NEGRANGE 4      /* a negative range */
#define MPSINP_NOTE_EXTRAN 8        /* an N row after the first: a free row */
#define MPSINP_NOTE_OBJRHS 16       /* an RHS entry for the objective row (objrhs) */
#define MPSINP_NOTE_SECONDSET 32    /* records of a second RHS, RANGES or BOUNDS set, passed over */
#define MPSINP_NOTE_BOUNDTYPE 64    /* LI, UI or SC values, or a BV without a value: not applied */
#define MPSINP_NOTE_HEADER 128      /* a header that opens nothing here (SOS, QMATRIX, ...), read as data */
#define MPSINP_NOTE_AFTEREND 256    /* lines other than comments after ENDATA, not read */
#define MPSINP_NOTE_NAMESROOM 512   /* the names did not fit in namecap */
#define MPSINP_NOTE_BADNUMBER 1024     /* a value field that is no number, read as 0 */
#define MPSINP_NOTE_OFFFIELD 2048      /* a field that runs into a gap column or past its field */
#define MPSINP_NOTE_ROWTYPE 4096       /* an unknown row type, read as G */
#define MPSINP_NOTE_UNKNOWNNAME 8192   /* an entry or bound for a name the tables do not hold: dropped */
#define MPSINP_NOTE_BADBOUND 16384     /* an unknown bound type */
#define MPSINP_NOTE_COMMENTFIELD 32768 /* a comment mark where a field starts */
#define MPSINP_NOTE_DUPLICATE 65536    /* a duplicate entry; the first wins */
#define MPSINP_NOTE_NAMECUT 131072     /* the problem name runs on past the 80 bytes of the NAME line that
                                          fixed columns read: what they hold of it is given */
#define MPSINP_NOTE_ASYMMETRIC 262144 /* QMATRIX: an entry and its mirror differ; both read as their mean */

/* The notes in three groups. WRONG: what is wrong in the file (a strict
   reader fails on it). CONVENTION: a convention applied, as every reader
   applies it (no warning). PASSED: data in the file passed over (a
   warning). NAMESROOM is about the caller's room, in none of them. */
#define MPSINP_NOTES_WRONG                                                                                   \
    (MPSINP_NOTE_BADNUMBER | MPSINP_NOTE_OFFFIELD | MPSINP_NOTE_ROWTYPE | MPSINP_NOTE_UNKNOWNNAME |          \
     MPSINP_NOTE_BADBOUND | MPSINP_NOTE_COMMENTFIELD | MPSINP_NOTE_DUPLICATE | MPSINP_NOTE_ASYMMETRIC)
#define MPSINP_NOTES_CONVENTION                                                                              \
    (MPSINP_NOTE_MIBOUND | MPSINP_NOTE_ERANGE | MPSINP_NOTE_NEGRANGE | MPSINP_NOTE_EXTRAN |                  \
     MPSINP_NOTE_OBJRHS)
#define MPSINP_NOTES_PASSED                                                                                  \
    (MPSINP_NOTE_SECONDSET | MPSINP_NOTE_BOUNDTYPE | MPSINP_NOTE_HEADER | MPSINP_NOTE_AFTEREND |           \
     MPSINP_NOTE_NAMECUT)

MPSINP_API void MPSINP_CALL mpssize(const mpsinp_text *fname, int32_t *maxrows, int32_t *maxcols,
                                    int32_t *maxnz, int32_t *freeform, int32_t *status,
                                    mpsinp_text *message);

MPSINP_API void MPSINP_CALL mpsinpx(const mpsinp_text *fname, int32_t *nrows, int32_t *ncols, int32_t *nnz,
                                    int32_t *nqcols, int32_t *nqnz, int32_t *rowind, double *values,
                                    double *rhs, double *lower, double *upper, int32_t *colcount,
                                    int32_t *qcolcount, const double *infinity, const int32_t *maxrows,
                                    const int32_t *maxcols, const int32_t *maxnz, double *cost,
                                    int32_t *status, mpsinp_text *message, mpsinp_extra *extra);

/* The text of each note, for the layers to show: MPSINP_NOTE_x's is
   MPSINP_NOTE_x_TEXT. Where the peers' model reads the point otherwise than
   the routine's, MPSINP_NOTE_x_PEERS_TEXT says what that model did. */
#define MPSINP_NOTE_MIBOUND_TEXT "MI bound: the upper bound is set to 0"
#define MPSINP_NOTE_MIBOUND_PEERS_TEXT "MI bound: lower bound -inf, the upper bound left as it is"
#define MPSINP_NOTE_ERANGE_TEXT "RANGES entry on an E row"
#define MPSINP_NOTE_NEGRANGE_TEXT "negative RANGES value"
#define MPSINP_NOTE_EXTRAN_TEXT "N row after the first: read as a free row"
#define MPSINP_NOTE_EXTRAN_PEERS_TEXT "N row after the first: left out"
#define MPSINP_NOTE_OBJRHS_TEXT "RHS entry for the objective row: objective constant = -RHS"
#define MPSINP_NOTE_SECONDSET_TEXT "records of a second RHS, RANGES or BOUNDS set passed over"
#define MPSINP_NOTE_BOUNDTYPE_TEXT "bound types not applied: LI, UI or SC values, or BV without a value"
#define MPSINP_NOTE_HEADER_TEXT "header that opens nothing here (SOS, QMATRIX, ...) read as data records"
#define MPSINP_NOTE_AFTEREND_TEXT "lines after ENDATA not read"
#define MPSINP_NOTE_NAMESROOM_TEXT "names did not fit in the name storage"
#define MPSINP_NOTE_BADNUMBER_TEXT "value field that is no number: read as 0"
#define MPSINP_NOTE_OFFFIELD_TEXT "field that runs into a gap column or past its field"
#define MPSINP_NOTE_ROWTYPE_TEXT "unknown row type: read as G"
#define MPSINP_NOTE_UNKNOWNNAME_TEXT "entry or bound for a row or column not declared: dropped"
#define MPSINP_NOTE_BADBOUND_TEXT "unknown bound type: not applied"
#define MPSINP_NOTE_COMMENTFIELD_TEXT "comment mark where a field starts: the rest of the line not read"
#define MPSINP_NOTE_DUPLICATE_TEXT "duplicate entry: the first one kept"
#define MPSINP_NOTE_NAMECUT_TEXT "problem name cut: it runs on past the 80 bytes that fixed columns read"
#define MPSINP_NOTE_ASYMMETRIC_TEXT "QMATRIX entry and its mirror differ: both read as their mean"

/* mpswrite() writes one MPS file from arrays laid out as mpsinpx() gives
   them, so that reading the file back gives the same arrays, names and
   kinds. Every argument is passed by address.

     fname      in   text, 99 characters: path, blank-padded; gzip output
                     when it ends in .gz (plain bytes in a build without zlib)
     nrows, ncols, nnz, nqnz
                in   counts, as mpsinpx() gives them
     rowind, values, rhs, lower, upper, colcount, qcolcount, cost
                in   arrays, as mpsinpx() gives them (qcolcount: the ncols
                     counts; the element after them is not read)
     infinity   in   the value of an infinite bound in lower and upper
     format     in   MPSINP_FIXED, MPSINP_FREE or MPSINP_AUTO: fixed columns
                     when every name fits its field and every number a
                     12-character field, otherwise free (NAME ... FREE)
     status     out  0 written; -1 the arguments, a layout that can't hold
                     the problem, or a file that can't be written; -2 memory
     message    out  text, 99 characters: blank after success, otherwise
                     what failed (which name or number, which file)
     extra      in   may be null: names (names, namecap, rownames, colnames,
                     setnames, namelen; generated R1.., C1.. when not given),
                     colkind, objrhs and sense, as mpsinpx() gives them; its
                     path, when not null, is the file to write in place of
                     fname (a NUL-terminated path of any length); a problem
                     whose extra counts quadratic constraints, SOS sets,
                     cones or indicator constraints is refused (status -1:
                     the writer does not write those sections yet)

   The file is written under a temporary name in the same folder and
   renamed onto fname only when complete: a failed call leaves fname as it
   was. The routine keeps no copy of the problem; it writes through a fixed
   buffer. */
MPSINP_API void MPSINP_CALL mpswrite(const mpsinp_text *fname, const int32_t *nrows, const int32_t *ncols,
                                     const int32_t *nnz, const int32_t *nqnz, const int32_t *rowind,
                                     const double *values, const double *rhs, const double *lower,
                                     const double *upper, const int32_t *colcount, const int32_t *qcolcount,
                                     const double *infinity, const double *cost, const int32_t *format,
                                     int32_t *status, mpsinp_text *message, const mpsinp_extra *extra);

#ifdef __cplusplus
}
#endif

#endif /* MPSINP_H */
