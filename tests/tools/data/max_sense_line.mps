* A maximising LP, the sense on the OBJSENSE line itself; an objective RHS.
NAME          MAXLINE
OBJSENSE MAXIMIZE
ROWS
 N  GAIN
 L  CAP
COLUMNS
    X         GAIN               2.0   CAP                1.0
    Y         GAIN               1.0   CAP                1.0
RHS
    RHS       CAP                4.0   GAIN               1.5
ENDATA
