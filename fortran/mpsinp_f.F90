! mpsinp_f.F90 - the routines mpsinp, mpsinpx and mpswrite declared for
! Fortran through ISO_C_BINDING.
!
! Every argument is passed by address. A text argument is a C struct of the
! address of its characters and a 32-bit length (never read by the routine,
! which always uses 99 characters): type(mpsinp_text) below.
!
! mpsinpx takes mpsinp's twenty arguments and a twenty-first,
! type(mpsinp_extra), the C struct mpsinp_extra of mpsinp.h member by
! member: set its size to c_sizeof(extra) and its task, and give the
! arrays wanted by c_loc (c_null_ptr: not wanted). Offsets into the names
! count from 0: row i's name (i from 1) is names(rownames(i) + 1 :
! rownames(i + 1)) of a Fortran array rownames(maxrows + 1).
!
! mpswrite writes one MPS file from arrays laid out as mpsinpx gives them
! (the counts, the arrays, the infinity, the layout mpsinp_fixed,
! mpsinp_free or mpsinp_auto, then status and message) and the extra's
! names, kinds, sense and objective RHS (its out members of a read; all
! zero and null: generated names R1.., C1.., continuous columns).
module mpsinp_f
    use, intrinsic :: iso_c_binding, only: c_ptr, c_int32_t, c_int64_t, c_double, c_char, c_loc, c_null_ptr, c_null_char
    implicit none
    private
    public :: mpsinp, mpsinpx, mpswrite, mpsinp_text, mpsinp_extra, mpsinp_textlen, text_of
    public :: mpsinp_read, mpsinp_size, mpsinp_fixed, mpsinp_free, mpsinp_auto
    public :: mpsinp_model_routine, mpsinp_model_peers
    public :: mpsinp_kind_integer, mpsinp_kind_marker, mpsinp_kind_bounded, mpsinp_kind_binary, &
              mpsinp_kind_semicont, mpsinp_kind_semiint
    public :: mpsinp_note_mibound, mpsinp_note_erange, mpsinp_note_negrange, mpsinp_note_extran, &
              mpsinp_note_objrhs, mpsinp_note_secondset, mpsinp_note_boundtype, mpsinp_note_header, &
              mpsinp_note_afterend, mpsinp_note_namesroom, mpsinp_note_badnumber, mpsinp_note_offfield, &
              mpsinp_note_rowtype, mpsinp_note_unknownname, mpsinp_note_badbound, mpsinp_note_commentfield, &
              mpsinp_note_duplicate, mpsinp_note_namecut, mpsinp_note_asymmetric
    public :: mpsinp_cone_quad, mpsinp_cone_rquad, mpsinp_cone_pexp, mpsinp_cone_ppow, mpsinp_cone_dexp, &
              mpsinp_cone_dpow, mpsinp_cone_zero

    integer, parameter :: mpsinp_textlen = 99

    integer(c_int32_t), parameter :: mpsinp_read = 0, mpsinp_size = 1
    integer(c_int32_t), parameter :: mpsinp_fixed = 0, mpsinp_free = 1, mpsinp_auto = 2
    integer(c_int32_t), parameter :: mpsinp_model_routine = 0, mpsinp_model_peers = 1
    integer, parameter :: mpsinp_kind_integer = 1, mpsinp_kind_marker = 2, mpsinp_kind_bounded = 4, &
                          mpsinp_kind_binary = 8, mpsinp_kind_semicont = 16, mpsinp_kind_semiint = 32
    integer, parameter :: mpsinp_note_mibound = 1, mpsinp_note_erange = 2, mpsinp_note_negrange = 4, &
                          mpsinp_note_extran = 8, mpsinp_note_objrhs = 16, mpsinp_note_secondset = 32, &
                          mpsinp_note_boundtype = 64, mpsinp_note_header = 128, mpsinp_note_afterend = 256, &
                          mpsinp_note_namesroom = 512, mpsinp_note_badnumber = 1024, mpsinp_note_offfield = 2048, &
                          mpsinp_note_rowtype = 4096, mpsinp_note_unknownname = 8192, &
                          mpsinp_note_badbound = 16384, mpsinp_note_commentfield = 32768, &
                          mpsinp_note_duplicate = 65536, mpsinp_note_namecut = 131072, &
                          mpsinp_note_asymmetric = 262144
    integer, parameter :: mpsinp_cone_quad = 1, mpsinp_cone_rquad = 2, mpsinp_cone_pexp = 3, &
                          mpsinp_cone_ppow = 4, mpsinp_cone_dexp = 5, mpsinp_cone_dpow = 6, mpsinp_cone_zero = 7

    type, bind(c) :: mpsinp_text
        type(c_ptr) :: addr
        integer(c_int32_t) :: len
    end type mpsinp_text

    ! What mpsinpx gives beyond mpsinp (see mpsinp.h for each member).
    type, bind(c) :: mpsinp_extra
        integer(c_int32_t) :: size = 0               ! in: c_sizeof of this type
        integer(c_int32_t) :: task = mpsinp_read     ! in: mpsinp_read or mpsinp_size
        type(c_ptr) :: names = c_null_ptr            ! out: namecap characters
        integer(c_int64_t) :: namecap = 0            ! in
        type(c_ptr) :: rownames = c_null_ptr         ! out: int64(maxrows + 1), offsets from 0
        type(c_ptr) :: colnames = c_null_ptr         ! out: int64(maxcols + 1)
        integer(c_int64_t) :: setnames(6) = 0        ! out: problem, objective, RHS, RANGES, BOUNDS names
        integer(c_int64_t) :: namelen = 0            ! out: bytes the names take
        type(c_ptr) :: colkind = c_null_ptr          ! out: int8(maxcols), mpsinp_kind_ bits
        real(c_double) :: objrhs = 0                 ! out: the objective row's RHS
        integer(c_int32_t) :: sense = 0              ! out: 1 minimise, -1 maximise
        integer(c_int32_t) :: notes = 0              ! out: mpsinp_note_ bits
        integer(c_int64_t) :: line = 0               ! out: line of the record a read failed at
        integer(c_int64_t) :: warnline = 0           ! out: line of the first quadratic entry skipped
        integer(c_int32_t) :: maxrows = 0, maxcols = 0, maxnz = 0 ! out (mpsinp_size): capacities
        integer(c_int32_t) :: freeform = 0           ! out (mpsinp_size)
        integer(c_int64_t) :: namebytes = 0          ! out (mpsinp_size): room for the names
        integer(c_int32_t) :: format = mpsinp_fixed  ! in: mpsinp_fixed, mpsinp_free or mpsinp_auto
        integer(c_int32_t) :: formatread = 0         ! out: mpsinp_fixed or mpsinp_free, the layout read
        type(c_ptr) :: path = c_null_ptr             ! in: a NUL-terminated path of any length, in place of fname
        integer(c_int32_t) :: model = mpsinp_model_routine ! in: mpsinp_model_routine or mpsinp_model_peers
        integer(c_int32_t) :: reserved33 = 0         ! padding
        integer(c_int64_t) :: noteline(32) = 0       ! out: line of the first occurrence of note bit k - 1
        integer(c_int64_t) :: notecount(32) = 0      ! out: how many times note bit k - 1 occurred
        character(kind=c_char) :: reason(200) = c_null_char ! out: what failed and where, NUL-terminated
        ! The later sections of the peers' model; capacities in (mpsinp_read),
        ! out (mpsinp_size); indices from 1, starts from 0 (see mpsinp.h).
        integer(c_int32_t) :: maxqcrows = 0, maxqcnz = 0 ! quadratic rows (QCMATRIX, QSECTION with a row)
        integer(c_int32_t) :: nqcrows = 0, nqcnz = 0     ! out
        type(c_ptr) :: qcrow = c_null_ptr            ! out: int32(maxqcrows), the row of each
        type(c_ptr) :: qcstart = c_null_ptr          ! out: int32(maxqcrows + 1)
        type(c_ptr) :: qcrowind = c_null_ptr         ! out: int32(maxqcnz)
        type(c_ptr) :: qccolind = c_null_ptr         ! out: int32(maxqcnz)
        type(c_ptr) :: qcvalue = c_null_ptr          ! out: double(maxqcnz)
        integer(c_int32_t) :: maxsos = 0, maxsosnz = 0   ! SOS sets and their members
        integer(c_int32_t) :: nsos = 0, nsosnz = 0       ! out
        type(c_ptr) :: sostype = c_null_ptr          ! out: int8(maxsos), 1 or 2
        type(c_ptr) :: sospriority = c_null_ptr      ! out: int32(maxsos)
        type(c_ptr) :: sosstart = c_null_ptr         ! out: int32(maxsos + 1)
        type(c_ptr) :: sosmember = c_null_ptr        ! out: int32(maxsosnz)
        type(c_ptr) :: sosweight = c_null_ptr        ! out: double(maxsosnz)
        type(c_ptr) :: sosnames = c_null_ptr         ! out: int64(2 * maxsos), start and end of each name
        integer(c_int32_t) :: maxcones = 0, maxconenz = 0 ! cones (CSECTION) and their members
        integer(c_int32_t) :: ncones = 0, nconenz = 0     ! out
        type(c_ptr) :: conetype = c_null_ptr         ! out: int8(maxcones), mpsinp_cone_
        type(c_ptr) :: coneparam = c_null_ptr        ! out: double(maxcones)
        type(c_ptr) :: conestart = c_null_ptr        ! out: int32(maxcones + 1)
        type(c_ptr) :: conemember = c_null_ptr       ! out: int32(maxconenz)
        type(c_ptr) :: conenames = c_null_ptr        ! out: int64(2 * maxcones)
        integer(c_int32_t) :: maxind = 0, nind = 0   ! indicator constraints: in, out
        type(c_ptr) :: indrow = c_null_ptr           ! out: int32(maxind)
        type(c_ptr) :: indcol = c_null_ptr           ! out: int32(maxind)
        type(c_ptr) :: indvalue = c_null_ptr         ! out: int8(maxind), 0 or 1
    end type mpsinp_extra

    interface
        subroutine mpsinp(fname, nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                          colcount, qcolcount, infinity, maxrows, maxcols, maxnz, cost, status, message) &
            bind(c, name='mpsinp')
            import :: mpsinp_text, c_int32_t, c_double
#if defined(__i386__)
            ! 32-bit x86: the callee removes its arguments (the standard convention).
!GCC$ ATTRIBUTES STDCALL :: mpsinp
#endif
            type(mpsinp_text), intent(in) :: fname
            integer(c_int32_t), intent(out) :: nrows, ncols, nnz, nqcols, nqnz
            integer(c_int32_t), intent(out) :: rowind(*)
            real(c_double), intent(out) :: values(*), rhs(*), lower(*), upper(*)
            integer(c_int32_t), intent(out) :: colcount(*), qcolcount(*)
            real(c_double), intent(in) :: infinity
            integer(c_int32_t), intent(in) :: maxrows, maxcols, maxnz
            real(c_double), intent(out) :: cost(*)
            integer(c_int32_t), intent(out) :: status
            ! The struct is only read; the routine writes the 99 characters it points to.
            type(mpsinp_text), intent(in) :: message
        end subroutine mpsinp

        subroutine mpsinpx(fname, nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                           colcount, qcolcount, infinity, maxrows, maxcols, maxnz, cost, status, message, extra) &
            bind(c, name='mpsinpx')
            import :: mpsinp_text, mpsinp_extra, c_int32_t, c_double
#if defined(__i386__)
!GCC$ ATTRIBUTES STDCALL :: mpsinpx
#endif
            type(mpsinp_text), intent(in) :: fname
            integer(c_int32_t), intent(inout) :: nrows, ncols, nnz, nqcols, nqnz
            integer(c_int32_t), intent(inout) :: rowind(*)
            real(c_double), intent(inout) :: values(*), rhs(*), lower(*), upper(*)
            integer(c_int32_t), intent(inout) :: colcount(*), qcolcount(*)
            real(c_double), intent(in) :: infinity
            integer(c_int32_t), intent(in) :: maxrows, maxcols, maxnz
            real(c_double), intent(inout) :: cost(*)
            integer(c_int32_t), intent(out) :: status
            type(mpsinp_text), intent(in) :: message
            ! The arrays it points to are written; the struct's out members too.
            type(mpsinp_extra), intent(inout) :: extra
        end subroutine mpsinpx

        subroutine mpswrite(fname, nrows, ncols, nnz, nqnz, rowind, values, rhs, lower, upper, colcount, &
                            qcolcount, infinity, cost, format, status, message, extra) bind(c, name='mpswrite')
            import :: mpsinp_text, mpsinp_extra, c_int32_t, c_double
#if defined(__i386__)
!GCC$ ATTRIBUTES STDCALL :: mpswrite
#endif
            type(mpsinp_text), intent(in) :: fname
            integer(c_int32_t), intent(in) :: nrows, ncols, nnz, nqnz
            integer(c_int32_t), intent(in) :: rowind(*)
            real(c_double), intent(in) :: values(*), rhs(*), lower(*), upper(*)
            integer(c_int32_t), intent(in) :: colcount(*), qcolcount(*)
            real(c_double), intent(in) :: infinity
            real(c_double), intent(in) :: cost(*)
            integer(c_int32_t), intent(in) :: format
            integer(c_int32_t), intent(out) :: status
            type(mpsinp_text), intent(in) :: message
            type(mpsinp_extra), intent(in) :: extra
        end subroutine mpswrite
    end interface

contains

    ! The text argument for a character variable of 99 characters.
    function text_of(buf) result(t)
        character(kind=c_char, len=mpsinp_textlen), target, intent(in) :: buf
        type(mpsinp_text) :: t
        t%addr = c_loc(buf)
        t%len = mpsinp_textlen
    end function text_of

end module mpsinp_f
