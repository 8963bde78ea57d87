* A maximising MIP, the sense on the line after OBJSENSE: A integer with
* a lower bound, B integer by a BV bound without a value.
NAME          MAXI
OBJSENSE
    MAX
ROWS
 N  GAIN
 L  CAP
COLUMNS
    MARKER    'MARKER'                 'INTORG'
    A         GAIN               3.0   CAP                2.0
    MARKER    'MARKER'                 'INTEND'
    B         GAIN               1.0   CAP                1.0
RHS
    RHS       CAP                7.0
BOUNDS
 LO BND       A                  1.0
 BV BND       B
ENDATA
