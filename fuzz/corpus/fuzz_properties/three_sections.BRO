[objets.]
#mainbody-background-color=#FFFFFF
[objets.1]
_TITLE_=Titre de remplacement
_NOCOMP_=1
[objets.2]
note=ligne 1%13%10ligne 2 a%$%b
