// German: the texts compiled into the German deliverables, and their version translation
// (language 0x0407, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"ge",
    u"drv_vorta_PLW8800_ge.chm",
    {u"_Rollenpapier_Hochformat", u"_Rollenpapier_Querformat", u"_Rollenpapier_Sparmodus",
     u"_Rolle_Randlos_Hochformat", u"_Rolle_Randlos_Querformat", u"_Manueller_Einzug"},
    {u"1.8", u"2.2"},
    {u"VORTA Standard (sRGB)", u"Tabellen und Diagramme"},
    {u"Auto", u"Normal", u"Hoch", u"Sehr hoch"},
    {u"Auto", u"Breiter", u"Breit", u"Standard", u"Schmal"},
    {u"Bondpapier", u"Bondpapier (Strichzeichnung)", u"Leichtes Mattpapier",
     u"Leichtes Mattpapier (Strichzeichnung)", u"Beschichtetes Inkjet-Papier",
     u"Schweres Mattpapier / Museum-Mattpapier", u"Transparentpapier",
     u"Transparentpapier <geringe Beanspruchung>", u"Glänzendes Fotopapier (170)",
     u"Seidenmattes Fotopapier (170)", u"Glänzendes Fotopapier", u"Seidenmattes Fotopapier"},
    {u"Bondpapier", u"Bondpapier (Strichzeichnung)", u"Leichtes Mattpapier",
     u"Leichtes Mattpapier (Strichzeichnung)", u"Beschichtetes Inkjet-Papier",
     u"Schweres Mattpapier / Museum-Mattpapier", u"Transparentpapier",
     u"Transparentpapier <geringe Beanspruchung>"},
    u"Qualitätsauswahl: Schnell",
    u"Qualitätsauswahl: Hoch",
    u"X_RBM7C4.DLL ist nicht installiert.",
    u"Schwerer Hostfehler",
    u"Spoolerfehler",
    u"Ein Fehler ist aufgetreten. Die Ursache kann nicht ermittelt werden.",
    u"Ungültiges Handle verwendet.",
    u"Schreiben in den Speicher fehlgeschlagen.",
    u"Verletzung der API-Aufrufprozedur",
    u"Sonstiger Fehler",
    u"Druckspoolerstatus (%d Kopien)",
    u"Aktuelle Seite",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00407}, 1, 0, 0, 0);
