! mpsinp_f.F90 - the routine mpsinp declared for Fortran through ISO_C_BINDING.
!
! Every argument is passed by address. A text argument is a C struct of the
! address of its characters and a 32-bit length (never read by the routine,
! which always uses 99 characters): type(mpsinp_text) below.
module mpsinp_f
    use, intrinsic :: iso_c_binding, only: c_ptr, c_int32_t, c_double, c_char, c_loc
    implicit none
    private
    public :: mpsinp, mpsinp_text, mpsinp_textlen, text_of

    integer, parameter :: mpsinp_textlen = 99

    type, bind(c) :: mpsinp_text
        type(c_ptr) :: addr
        integer(c_int32_t) :: len
    end type mpsinp_text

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
