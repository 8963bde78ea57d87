NAME          NOOBJ
ROWS
 L  LIM
COLUMNS
    X         LIM                1.0
RHS
ENDATA
