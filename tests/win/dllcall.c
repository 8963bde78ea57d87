/* dllcall.c - the DLL called the way a program in another language calls
   it: loaded with LoadLibrary, found with GetProcAddress("mpsinp"), given
   twenty addresses, text arguments as the address of a pair (address of the
   characters, 32-bit length). Built for 32-bit Windows against mpsinp.dll
   and for x64 against mpsinp64.dll.

   Usage: dllcall PATH-TO-DLL   (run from the source tree's root; the
   problem files are named relative to it, as short paths keep within the 99
   characters of fname).

   Every call goes through callstd() below, which passes the arguments
   itself and checks the registers across the call.

   32-bit x86, __stdcall: the twenty addresses are pushed on the stack; the
   routine must remove its 80 bytes of arguments and keep ebx, esi, edi and
   ebp. The calls are made at each of the four 4-byte alignments of the
   stack, as callers compiled by other tools may leave it.

   x64: the first four addresses in rcx, rdx, r8 and r9, the other sixteen
   on the stack above the 32-byte home area, the stack aligned to 16 bytes;
   the routine must leave the stack pointer as it was and keep rbx, rbp,
   rsi, rdi, r12 to r15 and xmm6 to xmm15. The calls are made at four
   depths of the stack, 16 bytes apart.

   One call goes through a typed function pointer instead, as a C caller
   would write it. The second reading routine, mpsinpx, found by its plain
   name too, takes twenty-one addresses (84 bytes on 32-bit x86). */
#include <windows.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { textlen = 99, guard = 8 };

/* A text argument: address of the characters, then a length that the
   routine does not read. Two 32-bit words on 32-bit x86; on x64 an 8-byte
   address and the length, padded to 16 bytes. */
typedef struct text {
    char *addr;
    int32_t len;
} text;

typedef char check_text_is_two_words[sizeof(text) == 2 * sizeof(void *) ? 1 : -1];

typedef void(__stdcall *mpsinp_fn)(const text *fname, int32_t *nrows, int32_t *ncols, int32_t *nnz,
                                   int32_t *nqcols, int32_t *nqnz, int32_t *rowind, double *values,
                                   double *rhs, double *lower, double *upper, int32_t *colcount,
                                   int32_t *qcolcount, const double *infinity, const int32_t *maxrows,
                                   const int32_t *maxcols, const int32_t *maxnz, double *cost,
                                   int32_t *status, text *message);

#if defined(__i386__)
/* int callstd(void *fn, void *const *args, int pad, int nargs)
   Calls fn with args[0..nargs-1] pushed on the stack, args[0] at the lowest
   address, after moving the stack pointer down by pad bytes. Returns the
   stack pointer after the call minus the stack pointer before the pushes:
   0 when the callee removed its arguments. Sets callstd_regs to 1 when ebx,
   esi, edi or ebp came back changed. */
int __cdecl callstd(void *fn, void *const *args, int pad, int nargs);
int32_t callstd_esp, callstd_ebp, callstd_regs;
#define SAVED_REGS "ebx, esi, edi or ebp"
__asm__(".text\n"
        ".globl _callstd\n"
        "_callstd:\n"
        "    pushl %ebp\n"
        "    movl  %esp, %ebp\n"
        "    pushl %ebx\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl  8(%ebp), %eax\n"
        "    movl  12(%ebp), %edx\n"
        "    subl  16(%ebp), %esp\n"
        "    movl  %esp, _callstd_esp\n"
        "    movl  %ebp, _callstd_ebp\n"
        "    movl  20(%ebp), %ecx\n"
        "1:  pushl -4(%edx,%ecx,4)\n"
        "    decl  %ecx\n"
        "    jnz   1b\n"
        "    movl  $0x5a5a0001, %ebx\n"
        "    movl  $0x5a5a0002, %esi\n"
        "    movl  $0x5a5a0003, %edi\n"
        "    cld\n"
        "    call  *%eax\n"
        "    movl  $0, _callstd_regs\n"
        "    cmpl  $0x5a5a0001, %ebx\n"
        "    jne   2f\n"
        "    cmpl  $0x5a5a0002, %esi\n"
        "    jne   2f\n"
        "    cmpl  $0x5a5a0003, %edi\n"
        "    jne   2f\n"
        "    cmpl  _callstd_ebp, %ebp\n"
        "    je    3f\n"
        "2:  movl  $1, _callstd_regs\n"
        "3:  movl  %esp, %eax\n"
        "    subl  _callstd_esp, %eax\n"
        "    movl  _callstd_ebp, %ebp\n"
        "    leal  -12(%ebp), %esp\n"
        "    popl  %edi\n"
        "    popl  %esi\n"
        "    popl  %ebx\n"
        "    popl  %ebp\n"
        "    ret\n");
#elif defined(__x86_64__)
/* int callstd(void *fn, void *const *args, int pad, int nargs)
   Calls fn with args[0..3] in rcx, rdx, r8 and r9 and args[4..nargs-1]
   (nargs 5 to 22) on the stack above the 32-byte home area, the stack
   moved down by 4 * pad bytes
   (pad is 0, 4, 8 or 12, so the stack stays aligned to 16 bytes). Returns
   the stack pointer after the call minus the stack pointer before it: 0
   when the callee left it as it was. Sets callstd_regs to 1 when rbx, rbp,
   rsi, rdi, r12 to r15 or xmm6 to xmm15 came back changed. */
int callstd(void *fn, void *const *args, int pad, int nargs);
intptr_t callstd_rsp, callstd_rbp;
int32_t callstd_regs;
#define SAVED_REGS "rbx, rbp, rsi, rdi, r12 to r15 or xmm6 to xmm15"
#define MARK(r, k) "    movabsq $0x5a5a5a5a5a5a00" #k ", %" #r "\n"
#define MARKX(x, k) "    movabsq $0x5a5a5a5a5a5a00" #k ", %r11\n    movq %r11, %" #x "\n"
#define CHECKR(r, k) "    movabsq $0x5a5a5a5a5a5a00" #k ", %r11\n    cmpq %r11, %" #r "\n    jne 2f\n"
#define CHECKX(x, k)                                                                                         \
    "    movq %" #x ", %r10\n    movabsq $0x5a5a5a5a5a5a00" #k ", %r11\n    cmpq %r11, %r10\n    jne 2f\n"
__asm__(".text\n"
        ".globl callstd\n"
        "callstd:\n"
        "    pushq %rbp\n"
        "    movq  %rsp, %rbp\n"
        "    pushq %rbx\n"
        "    pushq %rsi\n"
        "    pushq %rdi\n"
        "    pushq %r12\n"
        "    pushq %r13\n"
        "    pushq %r14\n"
        "    pushq %r15\n"
        /* xmm6 to xmm15 are the caller's too: kept below the registers. */
        "    subq  $168, %rsp\n"
        "    movdqu %xmm6, 0(%rsp)\n"
        "    movdqu %xmm7, 16(%rsp)\n"
        "    movdqu %xmm8, 32(%rsp)\n"
        "    movdqu %xmm9, 48(%rsp)\n"
        "    movdqu %xmm10, 64(%rsp)\n"
        "    movdqu %xmm11, 80(%rsp)\n"
        "    movdqu %xmm12, 96(%rsp)\n"
        "    movdqu %xmm13, 112(%rsp)\n"
        "    movdqu %xmm14, 128(%rsp)\n"
        "    movdqu %xmm15, 144(%rsp)\n"
        /* Aligned to 16 here; then the pad, the home area and room for 18
           arguments. */
        "    movslq %r8d, %r11\n"
        "    shlq  $2, %r11\n"
        "    subq  %r11, %rsp\n"
        "    subq  $176, %rsp\n"
        "    movq  %rcx, %rax\n"
        "    movq  %rdx, %r10\n"
        "    movl  $4, %ecx\n"
        "1:  movq  (%r10,%rcx,8), %r11\n"
        "    movq  %r11, (%rsp,%rcx,8)\n"
        "    incl  %ecx\n"
        "    cmpl  %r9d, %ecx\n"
        "    jne   1b\n"
        "    movq  0(%r10), %rcx\n"
        "    movq  8(%r10), %rdx\n"
        "    movq  16(%r10), %r8\n"
        "    movq  24(%r10), %r9\n"
        "    movq  %rsp, callstd_rsp(%rip)\n"
        "    movq  %rbp, callstd_rbp(%rip)\n" MARK(rbx, 01) MARK(rsi, 02) MARK(rdi, 03) MARK(r12, 04)
            MARK(r13, 05) MARK(r14, 06) MARK(r15, 07) MARKX(xmm6, 16) MARKX(xmm7, 17) MARKX(xmm8, 18)
                MARKX(xmm9, 19) MARKX(xmm10, 20) MARKX(xmm11, 21) MARKX(xmm12, 22) MARKX(xmm13, 23)
                    MARKX(xmm14, 24)
                        MARKX(xmm15,
                              25) "    cld\n"
                                  "    call  *%rax\n"
                                  "    movl  $0, callstd_regs(%rip)\n" CHECKR(rbx, 01) CHECKR(rsi, 02)
                                      CHECKR(rdi, 03) CHECKR(r12, 04) CHECKR(r13, 05) CHECKR(r14, 06)
                                          CHECKR(r15, 07) CHECKX(xmm6, 16) CHECKX(xmm7, 17) CHECKX(xmm8, 18)
                                              CHECKX(xmm9, 19) CHECKX(xmm10, 20) CHECKX(xmm11, 21)
                                                  CHECKX(xmm12, 22) CHECKX(xmm13, 23) CHECKX(xmm14, 24)
                                                      CHECKX(xmm15, 25) "    cmpq  callstd_rbp(%rip), %rbp\n"
                                                                        "    je    3f\n"
                                                                        "2:  movl  $1, callstd_regs(%rip)\n"
                                                                        "3:  movq  %rsp, %rax\n"
                                                                        "    subq  callstd_rsp(%rip), %rax\n"
                                                                        "    movq  callstd_rbp(%rip), %rbp\n"
                                                                        "    leaq  -224(%rbp), %rsp\n"
                                                                        "    movdqu 0(%rsp), %xmm6\n"
                                                                        "    movdqu 16(%rsp), %xmm7\n"
                                                                        "    movdqu 32(%rsp), %xmm8\n"
                                                                        "    movdqu 48(%rsp), %xmm9\n"
                                                                        "    movdqu 64(%rsp), %xmm10\n"
                                                                        "    movdqu 80(%rsp), %xmm11\n"
                                                                        "    movdqu 96(%rsp), %xmm12\n"
                                                                        "    movdqu 112(%rsp), %xmm13\n"
                                                                        "    movdqu 128(%rsp), %xmm14\n"
                                                                        "    movdqu 144(%rsp), %xmm15\n"
                                                                        "    addq  $168, %rsp\n"
                                                                        "    popq  %r15\n"
                                                                        "    popq  %r14\n"
                                                                        "    popq  %r13\n"
                                                                        "    popq  %r12\n"
                                                                        "    popq  %rdi\n"
                                                                        "    popq  %rsi\n"
                                                                        "    popq  %rbx\n"
                                                                        "    popq  %rbp\n"
                                                                        "    ret\n");
#else
#error "dllcall calls the DLL of 32-bit x86 or x64 Windows"
#endif

static void *entry;
static int failures, calls;
static const char *casename = "";

#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            printf("FAIL [%s] %s:%d: %s\n", casename, __FILE__, __LINE__, #cond);                            \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

/* The caller's side of one call: every array with guard elements behind
   the capacity that the routine must leave alone. */
typedef struct call {
    char fname[textlen + guard], message[textlen + guard];
    text ft, mt;
    int32_t nrows, ncols, nnz, nqcols, nqnz, status, maxrows, maxcols, maxnz;
    double infinity;
    int32_t *rowind, *colcount, *qcolcount;
    double *values, *rhs, *lower, *upper, *cost;
} call;

static const int32_t ifill = -7777;
static const double dfill = 12345.5;
static const double inf = 1.0e30;

/* Elements for a capacity of n and the guards behind them (the capacities
   of these calls are never negative). */
static size_t withguard(int32_t n) { return (n > 0 ? (size_t)n : 0) + guard; }

static int32_t *ialloc(int32_t n) {
    int32_t *p = malloc(sizeof *p * withguard(n));
    for (int32_t k = 0; k < n + guard; ++k)
        p[k] = ifill;
    return p;
}

static double *dalloc(int32_t n) {
    double *p = malloc(sizeof *p * withguard(n));
    for (int32_t k = 0; k < n + guard; ++k)
        p[k] = dfill;
    return p;
}

static int iguard(const int32_t *p, int32_t n) {
    for (int k = 0; k < guard; ++k)
        if (p[n + k] != ifill)
            return 0;
    return 1;
}

static int dguard(const double *p, int32_t n) {
    for (int k = 0; k < guard; ++k)
        if (p[n + k] != dfill)
            return 0;
    return 1;
}

static void setup(call *c, const char *path, int32_t maxrows, int32_t maxcols, int32_t maxnz) {
    memset(c->fname, ' ', textlen);
    memset(c->fname + textlen, '#', guard);
    memcpy(c->fname, path, strlen(path));
    memset(c->message, '#', sizeof c->message);
    c->ft.addr = c->fname;
    c->ft.len = textlen;
    c->mt.addr = c->message;
    c->mt.len = textlen;
    c->nrows = c->ncols = c->nnz = c->nqcols = c->nqnz = c->status = ifill;
    c->maxrows = maxrows;
    c->maxcols = maxcols;
    c->maxnz = maxnz;
    c->infinity = inf;
    c->rowind = ialloc(maxnz);
    c->values = dalloc(maxnz);
    c->rhs = dalloc(maxrows);
    c->lower = dalloc(maxcols + maxrows);
    c->upper = dalloc(maxcols + maxrows);
    c->colcount = ialloc(maxcols);
    c->qcolcount = ialloc(maxcols + 1);
    c->cost = dalloc(maxcols);
}

static void teardown(call *c) {
    free(c->rowind);
    free(c->values);
    free(c->rhs);
    free(c->lower);
    free(c->upper);
    free(c->colcount);
    free(c->qcolcount);
    free(c->cost);
}

/* The guards behind every argument's elements are untouched. */
static void checkguards(const call *c) {
    CHECK(memcmp(c->fname + textlen, "########", guard) == 0);
    CHECK(memcmp(c->message + textlen, "########", guard) == 0);
    CHECK(iguard(c->rowind, c->maxnz));
    CHECK(dguard(c->values, c->maxnz));
    CHECK(dguard(c->rhs, c->maxrows));
    CHECK(dguard(c->lower, c->maxcols + c->maxrows));
    CHECK(dguard(c->upper, c->maxcols + c->maxrows));
    CHECK(iguard(c->colcount, c->maxcols));
    CHECK(iguard(c->qcolcount, c->maxcols + 1));
    CHECK(dguard(c->cost, c->maxcols));
    CHECK(c->ft.addr == c->fname && c->mt.addr == c->message);
}

/* One call through callstd, with the stack checks. */
static void run(call *c) {
    void *args[20] = {&c->ft,      &c->nrows,   &c->ncols, &c->nnz,  &c->nqcols,  &c->nqnz,     c->rowind,
                      c->values,   c->rhs,      c->lower,  c->upper, c->colcount, c->qcolcount, &c->infinity,
                      &c->maxrows, &c->maxcols, &c->maxnz, c->cost,  &c->status,  &c->mt};
    int pad = 4 * (calls++ % 4);
    int delta = callstd(entry, args, pad, 20);
    if (delta != 0)
        printf("FAIL [%s] stack pointer moved by %d bytes across the call (pad %d)\n", casename, delta, pad);
    if (callstd_regs)
        printf("FAIL [%s] %s changed across the call (pad %d)\n", casename, SAVED_REGS, pad);
    failures += delta != 0 || callstd_regs;
    checkguards(c);
}

static int blank(const char *s, int from, int to) {
    for (int k = from; k < to; ++k)
        if (s[k] != ' ')
            return 0;
    return 1;
}

/* message holds text, then blanks up to character 99. */
static int msgis(const call *c, const char *text) {
    size_t n = strlen(text);
    return memcmp(c->message, text, n) == 0 && blank(c->message, (int)n, textlen);
}

static int approx(double a, double b) { return fabs(a - b) <= 1e-9 * (1.0 + fabs(b)); }

static int ieq(const int32_t *x, const int32_t *want, int n) {
    for (int k = 0; k < n; ++k)
        if (x[k] != want[k])
            return 0;
    return 1;
}

static int deq(const double *x, const double *want, int n) {
    for (int k = 0; k < n; ++k)
        if (x[k] != want[k])
            return 0;
    return 1;
}

/* Everything the routine returns for examples/example.mps. */
static void checkexample(const call *c) {
    static const int32_t rowind[] = {1, 2, 1, 3, 4, 3, 2, 4}, colcount[] = {2, 2, 2, 2};
    static const double values[] = {1, 1, 1, -1, 2.5, 1, 3, -1}, rhs[] = {4, 1, 7, 9.5};
    static const double cost[] = {1, 2, -1.5, 0, 0, 0, 0, 0, 0, 0};
    static const double lower[] = {0, -1, -inf, -inf, -2.5, 0, 0, -inf};
    static const double upper[] = {4, 1, inf, 0, 0, inf, 0, 0};
    CHECK(c->status == 0);
    CHECK(blank(c->message, 0, textlen));
    CHECK(c->nrows == 4 && c->ncols == 4 && c->nnz == 8);
    CHECK(c->nqcols == 0 && c->nqnz == 0);
    CHECK(ieq(c->rowind, rowind, 8));
    CHECK(deq(c->values, values, 8));
    CHECK(ieq(c->colcount, colcount, 4));
    CHECK(c->qcolcount[0] == 0 && c->qcolcount[1] == 0 && c->qcolcount[2] == 0 && c->qcolcount[3] == 0);
    CHECK(c->qcolcount[4] == 9);
    CHECK(deq(c->cost, cost, 10));
    CHECK(deq(c->rhs, rhs, 4));
    CHECK(deq(c->lower, lower, 8));
    CHECK(deq(c->upper, upper, 8));
}

static void example(void) {
    casename = "example";
    /* The length word is never read: any value gives the same result. */
    static const int32_t lens[] = {textlen, 0, -1, 0x7fffffff};
    for (int k = 0; k < 4; ++k) {
        call c;
        setup(&c, "examples/example.mps", 10, 10, 50);
        c.ft.len = c.mt.len = lens[k];
        run(&c);
        checkexample(&c);
        teardown(&c);
    }
}

/* The same call written as a C caller writes it, through a typed pointer,
   with the path as a Windows program gives it. */
static void typedpointer(void) {
    casename = "typed __stdcall pointer";
    mpsinp_fn fn = (mpsinp_fn)entry;
    call c;
    setup(&c, "  examples\\example.mps", 10, 10, 50); /* leading blanks, Windows separator */
    fn(&c.ft, &c.nrows, &c.ncols, &c.nnz, &c.nqcols, &c.nqnz, c.rowind, c.values, c.rhs, c.lower, c.upper,
       c.colcount, c.qcolcount, &c.infinity, &c.maxrows, &c.maxcols, &c.maxnz, c.cost, &c.status, &c.mt);
    checkguards(&c);
    checkexample(&c);
    teardown(&c);
}

/* A Netlib problem: counts, sums over the entries in the order stored, the
   objective, the right-hand sides and the row bounds of its E and L rows. */
static void afiro(const char *path) {
    casename = path;
    call c;
    setup(&c, path, 30, 40, 100);
    run(&c);
    CHECK(c.status == 0);
    CHECK(blank(c.message, 0, textlen));
    CHECK(c.nrows == 27 && c.ncols == 32 && c.nnz == 83 && c.nqnz == 0 && c.nqcols == 0);
    double sum = 0, wsum = 0, csum = 0;
    long wrow = 0, cnt = 0;
    for (int k = 0; k < 83; ++k) {
        sum += c.values[k];
        wsum += (k + 1) * c.values[k];
        wrow += (k + 1) * (long)c.rowind[k];
    }
    for (int j = 0; j < 32; ++j) {
        csum += c.cost[j];
        cnt += c.colcount[j];
    }
    CHECK(approx(sum, 25.37) && approx(wsum, 1448.264) && wrow == 58039);
    CHECK(cnt == 83 && c.colcount[0] == 4 && c.colcount[31] == 1);
    CHECK(approx(csum, 8.2) && c.cost[1] == -0.4 && c.cost[31] == 10.0);
    CHECK(c.rowind[0] == 24 && c.values[0] == 0.301 && c.rowind[82] == 16 && c.values[82] == 1.0);
    CHECK(c.rhs[2] == 80 && c.rhs[12] == 500 && c.rhs[15] == 44 && c.rhs[25] == 310 && c.rhs[26] == 300);
    CHECK(c.rhs[0] == 0 && c.rhs[1] == 0);
    const char *types = "EELLEELLLLEELLEELLLLLLLLLLL";
    int rowsok = 1;
    for (int i = 0; i < 27; ++i)
        rowsok &= c.lower[32 + i] == (types[i] == 'E' ? 0.0 : -inf) && c.upper[32 + i] == 0.0;
    CHECK(rowsok);
    int colsok = 1;
    for (int j = 0; j < 32; ++j)
        colsok &= c.lower[j] == 0.0 && c.upper[j] == inf && c.qcolcount[j] == 0;
    CHECK(colsok);
    teardown(&c);
}

/* The sizing routine, found by its plain name and called as __stdcall:
   afiro's exact rows and columns, from the compressed file too. */
typedef void(__stdcall *sizefn)(const text *, int32_t *, int32_t *, int32_t *, int32_t *, int32_t *, text *);
static void sizing(HMODULE dll) {
    casename = "mpssize";
    sizefn size = (sizefn)(void *)GetProcAddress(dll, "mpssize");
    CHECK(size != NULL);
    CHECK(GetProcAddress(dll, "mpssize@28") == NULL);
    if (!size)
        return;
    const char *paths[] = {"tests/data/afiro.mps", "tests/data/afiro.mps.gz"};
#ifdef MPSINP_HAVE_ZLIB
    const int npaths = 2;
#else
    const int npaths = 1; /* a DLL built without zlib reads no .gz */
#endif
    for (int k = 0; k < npaths; ++k) {
        char fname[textlen], msg[textlen];
        memset(fname, ' ', textlen);
        memcpy(fname, paths[k], strlen(paths[k]));
        memset(msg, '#', textlen);
        text ft = {fname, textlen}, mt = {msg, textlen};
        int32_t r = -7, cl = -7, nz = -7, ff = -7, st = -7;
        size(&ft, &r, &cl, &nz, &ff, &st, &mt);
        ++calls;
        CHECK(st == 0 && r == 27 && cl == 32 && nz >= 84 && ff == 0);
        CHECK(blank(msg, 0, textlen));
    }
}

/* The second reading routine's extra argument, member by member as
   mpsinp.h declares it. */
typedef struct extra {
    int32_t size, task;
    char *names;
    int64_t namecap;
    int64_t *rownames, *colnames;
    int64_t setnames[6];
    int64_t namelen;
    int8_t *colkind;
    double objrhs;
    int32_t sense, notes;
    int64_t line, warnline;
    int32_t maxrows, maxcols, maxnz, freeform;
    int64_t namebytes;
} extra;

/* The same arrays, elements and guards alike. */
static int samecall(const call *a, const call *b) {
    return a->nrows == b->nrows && a->ncols == b->ncols && a->nnz == b->nnz && a->nqcols == b->nqcols &&
           a->nqnz == b->nqnz && a->status == b->status &&
           memcmp(a->message, b->message, sizeof a->message) == 0 &&
           memcmp(a->rowind, b->rowind, sizeof *a->rowind * withguard(a->maxnz)) == 0 &&
           memcmp(a->values, b->values, sizeof *a->values * withguard(a->maxnz)) == 0 &&
           memcmp(a->rhs, b->rhs, sizeof *a->rhs * withguard(a->maxrows)) == 0 &&
           memcmp(a->lower, b->lower, sizeof *a->lower * withguard(a->maxcols + a->maxrows)) == 0 &&
           memcmp(a->upper, b->upper, sizeof *a->upper * withguard(a->maxcols + a->maxrows)) == 0 &&
           memcmp(a->colcount, b->colcount, sizeof *a->colcount * withguard(a->maxcols)) == 0 &&
           memcmp(a->qcolcount, b->qcolcount, sizeof *a->qcolcount * withguard(a->maxcols + 1)) == 0 &&
           memcmp(a->cost, b->cost, sizeof *a->cost * withguard(a->maxcols)) == 0;
}

/* Name k of the offsets at: names[at[k] .. at[k + 1]) is want. */
static int nameis(const char *names, const int64_t *at, int k, const char *want) {
    return at[k + 1] - at[k] == (int64_t)strlen(want) && memcmp(names + at[k], want, strlen(want)) == 0;
}

/* The second reading routine, found by its plain name and called as
   __stdcall with twenty-one addresses (84 bytes on 32-bit x86): on afiro,
   with names and column kinds, its twenty outputs are mpsinp's, and the
   names are the file's. */
static void extended(HMODULE dll) {
    casename = "mpsinpx";
    void *fn = (void *)GetProcAddress(dll, "mpsinpx");
    CHECK(fn != NULL);
    CHECK(GetProcAddress(dll, "mpsinpx@84") == NULL && GetProcAddress(dll, "_mpsinpx@84") == NULL);
    if (!fn)
        return;
    call a, b;
    setup(&a, "tests/data/afiro.mps", 30, 40, 100);
    setup(&b, "tests/data/afiro.mps", 30, 40, 100);
    run(&a);
    enum { namecap = 600 };
    char names[namecap + guard];
    int64_t rownames[31 + guard], colnames[41 + guard];
    int8_t colkind[40 + guard];
    memset(names, '#', sizeof names);
    memset(colkind, 99, sizeof colkind);
    extra x;
    memset(&x, 0, sizeof x);
    x.size = sizeof x;
    x.names = names;
    x.namecap = namecap;
    x.rownames = rownames;
    x.colnames = colnames;
    x.colkind = colkind;
    void *args[21] = {&b.ft,      &b.nrows,   &b.ncols, &b.nnz,  &b.nqcols,  &b.nqnz,     b.rowind,
                      b.values,   b.rhs,      b.lower,  b.upper, b.colcount, b.qcolcount, &b.infinity,
                      &b.maxrows, &b.maxcols, &b.maxnz, b.cost,  &b.status,  &b.mt,       &x};
    int pad = 4 * (calls++ % 4);
    int delta = callstd(fn, args, pad, 21);
    if (delta != 0)
        printf("FAIL [%s] stack pointer moved by %d bytes across the call (pad %d)\n", casename, delta, pad);
    if (callstd_regs)
        printf("FAIL [%s] %s changed across the call (pad %d)\n", casename, SAVED_REGS, pad);
    failures += delta != 0 || callstd_regs;
    checkguards(&b);
    CHECK(a.status == 0 && b.status == 0);
    CHECK(samecall(&a, &b));
    CHECK(b.nrows == 27 && b.ncols == 32);
    CHECK(x.line == 0 && x.sense == 1 && x.objrhs == 0 && x.notes == 0);
    CHECK(x.namelen > 0 && x.namelen <= namecap && names[namecap] == '#');
    CHECK(rownames[27] == colnames[0]);
    CHECK(nameis(names, rownames, 0, "R09") && nameis(names, rownames, 2, "X05") &&
          nameis(names, rownames, 26, "X51"));
    CHECK(nameis(names, colnames, 0, "X01") && nameis(names, colnames, 31, "X39"));
    CHECK(nameis(names, x.setnames, 0, "AFIRO") && nameis(names, x.setnames, 1, "COST") &&
          nameis(names, x.setnames, 2, "B") && nameis(names, x.setnames, 3, "") &&
          nameis(names, x.setnames, 4, ""));
    int kindsok = 1;
    for (int j = 0; j < 32; ++j)
        kindsok &= colkind[j] == 0;
    CHECK(kindsok && colkind[32] == 99);
    teardown(&a);
    teardown(&b);
}

/* The writer, found by its plain name and called as __stdcall with
   eighteen addresses (72 bytes on 32-bit x86): afiro read with names, its
   arrays written to a file in the temporary folder in the automatic layout,
   and read again: the same twenty outputs and the same names. */
static void writer(HMODULE dll) {
    casename = "mpswrite";
    void *fn = (void *)GetProcAddress(dll, "mpswrite");
    void *readx = (void *)GetProcAddress(dll, "mpsinpx");
    CHECK(fn != NULL && readx != NULL);
    CHECK(GetProcAddress(dll, "mpswrite@72") == NULL && GetProcAddress(dll, "_mpswrite@72") == NULL);
    if (!fn || !readx)
        return;
    char dir[MAX_PATH];
    DWORD n = GetTempPathA(sizeof dir, dir);
    CHECK(n > 0 && n < 80);
    if (n == 0 || n >= 80)
        return;
    char path[textlen + 1];
    snprintf(path, sizeof path, "%smpswrite-dll-%lu.mps", dir, (unsigned long)GetCurrentProcessId());
    enum { namecap = 600 };
    char names[namecap + guard], names2[namecap + guard];
    int64_t rownames[31 + guard], colnames[41 + guard], rownames2[31 + guard], colnames2[41 + guard];
    int8_t colkind[40 + guard], colkind2[40 + guard];
    extra x, y;
    memset(&x, 0, sizeof x);
    x.size = sizeof x;
    x.names = names;
    x.namecap = namecap;
    x.rownames = rownames;
    x.colnames = colnames;
    x.colkind = colkind;
    y = x;
    y.names = names2;
    y.rownames = rownames2;
    y.colnames = colnames2;
    y.colkind = colkind2;
    call a, b;
    setup(&a, "tests/data/afiro.mps", 30, 40, 100);
    void *ra[21] = {&a.ft,      &a.nrows,   &a.ncols, &a.nnz,  &a.nqcols,  &a.nqnz,     a.rowind,
                    a.values,   a.rhs,      a.lower,  a.upper, a.colcount, a.qcolcount, &a.infinity,
                    &a.maxrows, &a.maxcols, &a.maxnz, a.cost,  &a.status,  &a.mt,       &x};
    callstd(readx, ra, 0, 21);
    CHECK(a.status == 0);
    setup(&b, path, 30, 40, 100);
    const int32_t layout = 2; /* MPSINP_AUTO */
    int32_t status = -7;
    char msg[textlen + guard];
    memset(msg, '#', sizeof msg);
    text mt = {msg, textlen};
    void *wa[18] = {&b.ft,    &a.nrows,     &a.ncols,     &a.nnz,  &a.nqnz, a.rowind, a.values, a.rhs, a.lower,
                    a.upper,  a.colcount,   a.qcolcount,  &a.infinity, a.cost, (void *)&layout, &status, &mt, &x};
    int pad = 4 * (calls++ % 4);
    int delta = callstd(fn, wa, pad, 18);
    if (delta != 0)
        printf("FAIL [%s] stack pointer moved by %d bytes across the call (pad %d)\n", casename, delta, pad);
    if (callstd_regs)
        printf("FAIL [%s] %s changed across the call (pad %d)\n", casename, SAVED_REGS, pad);
    failures += delta != 0 || callstd_regs;
    CHECK(status == 0 && blank(msg, 0, textlen) && memcmp(msg + textlen, "########", guard) == 0);
    void *rb[21] = {&b.ft,      &b.nrows,   &b.ncols, &b.nnz,  &b.nqcols,  &b.nqnz,     b.rowind,
                    b.values,   b.rhs,      b.lower,  b.upper, b.colcount, b.qcolcount, &b.infinity,
                    &b.maxrows, &b.maxcols, &b.maxnz, b.cost,  &b.status,  &b.mt,       &y};
    callstd(readx, rb, 0, 21);
    CHECK(b.status == 0);
    memcpy(b.message, a.message, sizeof a.message); /* the messages name the files */
    CHECK(samecall(&a, &b));
    CHECK(y.namelen == x.namelen && memcmp(names, names2, (size_t)x.namelen) == 0);
    CHECK(memcmp(colkind, colkind2, 32) == 0);
    DeleteFileA(path);
    teardown(&a);
    teardown(&b);
}

/* A quadratic objective: the lower triangle after the matrix entries. */
static void quadratic(void) {
    casename = "quadratic";
    static const int32_t qrow[] = {1, 2, 2, 3}, qcount[] = {2, 1, 1, 8};
    static const double qval[] = {2, 1, 4, 6};
    call c;
    setup(&c, "tests/win/data/qp.mps", 5, 5, 20);
    run(&c);
    CHECK(c.status == 0 && blank(c.message, 0, textlen));
    CHECK(c.nrows == 1 && c.ncols == 3 && c.nnz == 3 && c.nqcols == 3 && c.nqnz == 4);
    CHECK(ieq(c.rowind + 3, qrow, 4) && deq(c.values + 3, qval, 4));
    CHECK(ieq(c.qcolcount, qcount, 4));
    CHECK(c.cost[0] == 1.0 && c.cost[1] == -1.0 && c.cost[2] == 0.0);
    teardown(&c);

    /* A duplicate is a warning: status 0, the names written after the text. */
    casename = "quadratic duplicate";
    setup(&c, "tests/win/data/qpdup.mps", 5, 5, 20);
    run(&c);
    CHECK(c.status == 0);
    CHECK(msgis(&c, "Duplicate entry in Quadobj:B        B"));
    CHECK(c.nqnz == 4 && ieq(c.rowind + 3, qrow, 4) && deq(c.values + 3, qval, 4));
    teardown(&c);
}

/* A row of type F: an equality row with an extra free column, whose
   diagonal entry follows the QUADOBJ entries. */
static void frow(void) {
    casename = "F row";
    static const int32_t rowind[] = {1, 2, 3, 1, 2, 1, 3, 3, 1, 2, 2, 3, 4}, qcount[] = {2, 1, 1, 1};
    static const double values[] = {1, 2, 1, 1, 1, 1, -1, -1, 2, 0.5, 1, 4, 1};
    static const double lower[] = {0, 0, 0, -inf, 0, -inf, 0}, upper[] = {8, inf, 3, inf, inf, 0, 0};
    call c;
    setup(&c, "tests/data/qp_small.mps", 5, 6, 30);
    run(&c);
    CHECK(c.status == 0 && blank(c.message, 0, textlen));
    CHECK(c.nrows == 3 && c.ncols == 4 && c.nnz == 8 && c.nqcols == 4 && c.nqnz == 5);
    CHECK(ieq(c.rowind, rowind, 13) && deq(c.values, values, 13));
    CHECK(ieq(c.qcolcount, qcount, 4));
    CHECK(deq(c.lower, lower, 7) && deq(c.upper, upper, 7));
    CHECK(c.cost[0] == -1.0 && c.cost[1] == -2.0 && c.cost[2] == 0.0 && c.cost[3] == 0.0);
    teardown(&c);
}

/* Names that can't be opened as files: "File not found:", then the first
   80 characters of fname and a blank; the last three characters of message
   and the counts untouched. */
static void missing(void) {
    static const struct {
        const char *what, *name;
    } cases[] = {
        {"missing file, long name",
         "tests/win/data/no-such-directory/no-such-file-whose-name-runs-past-eighty-characters.mps"},
        {"missing file, Windows separators", "tests\\win\\data\\absent.mps"},
        {"a directory", "tests/win/data"},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        casename = cases[k].what;
        call c;
        setup(&c, cases[k].name, 5, 5, 20);
        run(&c);
        CHECK(strlen(cases[k].name) <= textlen);
        CHECK(c.status == -1);
        CHECK(memcmp(c.message, "File not found:", 15) == 0);
        CHECK(memcmp(c.message + 15, c.fname, 80) == 0);
        CHECK(c.message[95] == ' ');
        CHECK(memcmp(c.message + 96, "###", 3) == 0);
        CHECK(c.nrows == ifill && c.ncols == ifill && c.nnz == ifill && c.nqcols == ifill && c.nqnz == ifill);
        CHECK(c.rowind[0] == ifill && c.cost[0] == dfill && c.colcount[0] == ifill);
        teardown(&c);
    }
}

/* Capacity failures on the example, and a normal call after each. */
static void failures_table(void) {
    static const struct {
        const char *name;
        int32_t maxrows, maxcols, maxnz;
        const char *message;
        int32_t nrows, ncols;
    } cases[] = {
        {"too many rows", 3, 10, 50, "To many rows.", 4, 0},
        {"too many columns", 10, 3, 50, "To many columns", 4, 4},
        {"too many entries", 10, 10, 7, "To many nonzeros", 4, 4},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        casename = cases[k].name;
        call c;
        setup(&c, "examples/example.mps", cases[k].maxrows, cases[k].maxcols, cases[k].maxnz);
        run(&c);
        CHECK(c.status == -1);
        CHECK(msgis(&c, cases[k].message));
        CHECK(c.nrows == cases[k].nrows && c.ncols == cases[k].ncols);
        CHECK(c.nnz == ifill && c.colcount[0] == ifill);
        teardown(&c);

        setup(&c, "examples/example.mps", 10, 10, 50);
        run(&c);
        checkexample(&c);
        teardown(&c);
    }
}

int main(int argc, char **argv) {
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc != 2) {
        fprintf(stderr, "usage: dllcall PATH-TO-DLL\n");
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    if (!dll) {
        printf("FAIL: LoadLibrary(%s): error %lu\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    entry = (void *)GetProcAddress(dll, "mpsinp");
    if (!entry) {
        printf("FAIL: GetProcAddress(\"mpsinp\"): error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    /* The decorated forms of the name are not exported. */
    casename = "export names";
    CHECK(GetProcAddress(dll, "mpsinp@80") == NULL);
    CHECK(GetProcAddress(dll, "_mpsinp@80") == NULL);
    CHECK(GetProcAddress(dll, "_mpsinp") == NULL);
    example();
    typedpointer();
    afiro("tests/data/afiro.mps");
#ifdef MPSINP_HAVE_ZLIB
    afiro("tests/data/afiro.mps.gz"); /* inflated by the DLL's own zlib */
#endif
    sizing(dll);
    extended(dll);
    writer(dll);
    quadratic();
    frow();
    missing();
    failures_table();
    FreeLibrary(dll);
    printf("%d calls, %d failures\n", calls + 1, failures);
    return failures ? 1 : 0;
}
