[obbF
[objets.1]
FFFF
[objets.1]
[objets.2]note=ligne bjets.]F
[ome]