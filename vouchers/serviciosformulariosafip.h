#pragma once
// The tax-agency forms that voucher screens print (form 799 of a period's withholdings, code 780;
// the proof of a checked CAE, code 781). The renderer belongs to the printing subsystem, above
// this one: it provides these hooks at start-up. Until then the layout never resolves (the user
// is told) and nothing prints.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>

constexpr int FormularioAFIP799 = 780;
constexpr int FormularioAFIPConstatacionCAE = 781;
constexpr int FormularioARBACOT = 900;

// One row of form 799: the tax code (up to 31 characters), its description (up to 81) and the
// amount. A row with amount 0 prints empty, so the printed rows keep the caller's numbering.
struct TRenglonForm799
{
    QString Codigo;
    QString Descripcion;
    TImporte Importe;
};

// The rows of form 799 (at most 255; row n of the form is the list's entry n - 1).
using TRenglonesForm799 = QList<TRenglonForm799>;
constexpr int MaxRenglonesForm799 = 255;

struct TServiciosFormulariosAFIP
{
    // Resolves and loads the layout of the form code from the default layout folder; false,
    // after telling the user, when it cannot.
    platform::Hook<bool(int codigoFormulario)> AbrirFormularioAFIP;
    // Prints the form resolved just before: 780 with the period, the rows and the form's date
    // (and an empty voucher), 781 with the voucher (empty period and rows, date 0). The PDF file
    // comes back empty.
    platform::Hook<void(int codigoFormulario, const QString &periodo,
        const TRenglonesForm799 &renglones, TDateTime fecha, const TRComprobante &comp,
        QString &archivoPDF)>
        ImprimirFormularioAFIP;

    TServiciosFormulariosAFIP();
};

TServiciosFormulariosAFIP &ServiciosFormulariosAFIP();
