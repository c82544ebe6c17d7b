[notesbas.0]
n1=Première note
n2=Seconde note avec <b>balise</b> et {accolade}
[notesbas.1]
n1=:0@n2
[notesbas-EN.0]
n1=First note
