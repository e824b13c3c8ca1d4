#pragma once
// How a dialog refuses a value it cannot accept: it says why, puts the focus on the field to
// mend and stays open (Validar gives false), so that a check reads
//
//     if (!CampoCompleto(EdtNro, QStringLiteral("Debe completar número.")))
//         return false;

#include <QString>

class QLineEdit;
class QWidget;

enum class TAvisoCampo { Error, Informacion };

// Says `aviso` (by the message routines, as an error or as information), focuses `campo` and
// gives false.
bool RechazarCampo(QWidget *campo, const QString &aviso, TAvisoCampo como = TAvisoCampo::Error);
// True when the field has text other than blanks; otherwise refuses it as RechazarCampo does.
bool CampoCompleto(QLineEdit *campo, const QString &aviso, TAvisoCampo como = TAvisoCampo::Error);
