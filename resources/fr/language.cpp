// French: the texts compiled into the French deliverables, and their version translation
// (language 0x040C, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"fr",
    u"drv_vorta_PLW8800_fr.chm",
    {u"_Papier_Rouleau_Portrait", u"_Papier_Rouleau_Paysage", u"_Rouleau_Economique",
     u"_Rouleau_Sans_Marges_Portrait", u"_Rouleau_Sans_Marges_Paysage", u"_Alimentation_Manuelle"},
    {u"1.8", u"2.2"},
    {u"VORTA Standard (sRVB)", u"Tableaux et graphiques"},
    {u"Auto", u"Normale", u"Élevée", u"Très élevée"},
    {u"Auto", u"Plus large", u"Large", u"Standard", u"Étroit"},
    {u"Papier bond", u"Papier bond (dessin au trait)", u"Papier mat léger",
     u"Papier mat léger (dessin au trait)", u"Papier jet d'encre couché",
     u"Papier mat épais / Papier mat musée", u"Papier calque", u"Papier calque <usage léger>",
     u"Papier photo brillant (170)", u"Papier photo satiné (170)", u"Papier photo brillant",
     u"Papier photo satiné"},
    {u"Papier bond", u"Papier bond (dessin au trait)", u"Papier mat léger",
     u"Papier mat léger (dessin au trait)", u"Papier jet d'encre couché",
     u"Papier mat épais / Papier mat musée", u"Papier calque", u"Papier calque <usage léger>"},
    u"Sélection de la qualité : rapide",
    u"Sélection de la qualité : élevée",
    u"X_RBM7C4.DLL n'a pas été installé.",
    u"Erreur grave de l'hôte",
    u"Erreur du spouleur",
    u"Une erreur s'est produite. La cause ne peut pas être déterminée.",
    u"Descripteur incorrect utilisé.",
    u"Échec de l'écriture en mémoire.",
    u"Violation de la procédure d'appel de l'API",
    u"Autre erreur",
    u"État du spouleur d'impression (%d copies)",
    u"Page en cours",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B0040C}, 1, 0, 0, 0);
