#pragma once
// Obtaining an operation's transport code: the operation, its vouchers (the work table of the
// screen) and their article lines described to the component in the fixed order, the send, and
// the outcome stored. Success stores the code, state 33 and the entity's next internal number in
// one unit of work, the number taken with the entity's operations locked; a refusal stores state
// 44 and logs the agency's text. Nothing is sent when a line lacks its nomenclator code or a
// voucher type or unit has no value for the agency: the message names it.

#include "taxbooks/cot/componentecot.h"

#include <QString>
#include <functional>

struct TResultadoSolicitudCOT
{
    enum TEstado { NoEnviada, Rechazada, Autorizada } Estado = NoEnviada;
    qint64 Codigo = 0;
    QString Error;
    qint64 ArticuloSinCodigo = 0; // the line's article whose code is missing
    QString CodigoCOTLinea; // that line's current code
};

// The letters of the provinces in the agency's coding ("C" for 1 ... "T" for 24); empty for
// others.
QString LetraProvinciaCOT(int idProvincia);
// The agency's unit for one of ours; 0 when it has none.
int UnidadCOT(int unidad);
// The quantity in hundredths, exact.
qint64 CantidadCentesimosCOT(const QString &cantidadDecimal);

// Describes and sends the operation (saved just before, its vouchers in the work table) through
// the component and stores the outcome. The messages of a refusal or a missing value are shown
// here; the caller shows the success. A send without an answer throws ECOTSinRespuesta and
// changes nothing.
TResultadoSolicitudCOT SolicitarCOT(qint64 idCot, TComponenteCOT componente);

// Stores the agency's code: state 33 and the entity's next internal number, which it returns.
qint64 RegistrarCOTAutorizado(qint64 idCot, qint64 codigo);

// The agency's password of the ini file, stored scrambled; the ini is left owner-readable.
bool GuardarClaveARBACOT(const QString &clave);
