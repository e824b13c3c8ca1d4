#pragma once
// What a batch becomes for its outside entity: the bank's direct-debit file with its summary
// "Remito.txt", and the digits of the bar code of a payment coupon.

#include "treasury/cobroelectronico/lotescobro.h"

#include <QString>
#include <QStringList>

// The firm as the files name it.
struct TDatosFirma
{
    QString RazonSocial;
    QString Cuit;
    QStringList Contacto; // the summary's four closing lines (a setting)
};
// The current entity's name and tax id and the contact lines of the ini.
TDatosFirma DatosFirmaActual();

// One direct-debit record without its end. Refused (empty, with the reason in error) for an
// amount wider than its field.
QString RegistroDebitoDirecto(const TRMedioCobroElect &m, const TComprobanteLote &c,
    const QString &cuitFirma, const QString &periodo, bool ultimo, QString *error = nullptr);

// The direct-debit text (records separated by single carriage returns, the last without one:
// the writer ends the file with CR LF) and the summary's lines. False with the message in error
// for an invalid CBU or a too-wide amount; nothing is then written.
bool ArmarDebitoDirecto(const TRMedioCobroElect &m, const QList<TComprobanteLote> &comps,
    const TDatosFirma &firma, QString &debito, QStringList &remito, QString &error);

// The two file paths of the means: "MAIN" + the first three characters of the assigned number +
// ".txt", and "Remito.txt", in its output folder. Empty when the assigned number has anything but
// letters and digits (it would name another file or folder).
QString ArchivoDebitoDirecto(const TRMedioCobroElect &m);
QString ArchivoRemito(const TRMedioCobroElect &m);

// Writes both files whole or none: each replaced atomically, the first removed when the second
// fails. False with the reason in error.
bool EscribirArchivosDebito(const QString &archivoDebito, const QString &debito,
    const QString &archivoRemito, const QStringList &remito, QString &error);

// The coupon's digits with their check digit; empty, with the message in error, for a
// non-digit, an amount wider than its field or more digits than the weights cover.
QString DigitosCupon(const TRMedioCobroElect &m, const TComprobanteLote &c, QString *error);
// The Interleaved 2 of 5 text of the digits, a modulo-10 digit added when their count is odd.
QString TextoBarrasCupon(const QString &digitos);
// The check digit: the digits weighted 1, 3, 5, 7, 9, 3, 5, 7, 9... from the left, the sum halved
// and truncated, its last digit. -1 for a non-digit or more than 43 digits.
int DigitoVerificadorCupon(const QString &digitos);
