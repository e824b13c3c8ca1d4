/*
 * Prints one cheque by copying its record into named form variables and running the layout over
 * them. The variables, FormularioCargado and ArchivoFormulario are shared with other prints, so
 * ImprimirCheque clears the first before filling them and resets the other two at the end. The
 * print module is created before the cheque is loaded and released last.
 */
#include "treasury/impresioncheque.h"

#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "treasury/cheques.h"

namespace {

void set(const char *nombre, const QVariant &valor)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, 2);
}

// Day right-aligned in 2 with a blank, month name, four-digit year; empty for an empty date.
void fijarFecha(const char *dia, const char *mes, const char *ano, TDateTime f)
{
    // Leaving the three variables unset prints blanks only because they were cleared before the
    // layout was opened.
    if (EsFechaVacia(f))
        return;
    // 5 March 2024 gives " 5", the name of the month and "2024".
    const QDate d = FechaAQDate(f);
    set(dia, RellenarIzquierda(QString::number(d.day()), 2));
    set(mes, NombreMes(f));
    set(ano, QString::number(d.year()));
}

} // namespace

void ImprimirCheque(qint64 idCheque)
{
    if (idCheque == 0)
        return;
    CrearDtModComprobantesImpGral();
    TRCheque c;
    if (CargarCheque(c, idCheque)) {
        LimpiarVariablesFormulario();
        if (AbrirFormularioComprobante(false, false, c.IdPtoVta, 96, 0)) {
            set("ChqNroInterno", c.NroInterno);
            fijarFecha("ChqDiaEmision", "ChqMesLetrasEmision", "ChqAnoEmision", c.FechaEgreso);
            fijarFecha("ChqDiaPago", "ChqMesLetrasPago", "ChqAnoPago", c.FechaDeposito);
            set("ChqPagueseA", c.EntregadoA);
            SetImporteVariable(QStringLiteral("ChqImporte"), 0, c.Importe, 2);
            QString letras1, letras2;
            // Cut to cents before the conversion to double, so that the words never exceed the
            // amount: 100.999 is spelled as 100.99.
            NumeroALetras(
                importes::TruncarDecimales(2, c.Importe).ADoubleAproximado(), letras1, letras2);
            set("ChqImporteLetras", letras1);
            // Without the registry object the printer index falls back to 0.
            ServiciosImpresionComprobante().ImprimirFormulario(
                QStringLiteral("Cheque ") + c.NroInterno, ArchivoFormulario, QString(), true, false,
                false, 1, KZWinReg ? KZWinReg->WRegGetPrinterIndex(1) : 0);
        }
    }
    // Also reached when the cheque or its layout did not load. A flag left set would let a later
    // print, such as ImprimirComprobanteOperacion, take this layout for its own.
    FormularioCargado = false;
    ArchivoFormulario.clear();
    LiberarDtModComprobantesImpGral();
}
