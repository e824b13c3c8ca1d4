/*
 * Loads the form-variable store with one fixed invoice, so that a layout can be rendered without a
 * stored voucher. Header values go in first, then a block of values for each item, and last the
 * totals worked out from the sum of those items. The item text comes from a function of its own,
 * so a caller can rebuild the exact string a given row should show.
 */
#pragma once
// Sample values of a voucher, as the voucher fill would set them.

#include "printing/codigobarras.h"
#include "printing/variablesformulario.h"

#include <QDate>

namespace muestra {

inline QString descripcion(int renglon)
{
    return QStringLiteral("Artículo de muestra %1").arg(renglon);
}

inline void llenarComprobante(int renglones)
{
    LimpiarVariablesFormulario();
    auto set = [](const char *nombre, const QVariant &valor, quint8 dec = 2) {
        SetVariableFormulario(QString::fromUtf8(nombre), 0, valor, dec);
    };
    set("NombreEmisor", QStringLiteral("Brindlecast S.R.L."));
    set("DireccionEmisor", QStringLiteral("Av. Corrientes 1234"));
    set("LocalidadEmisor", QStringLiteral("Ciudad Autónoma de Buenos Aires"));
    set("CondicionIVAEmisor", QStringLiteral("IVA Responsable Inscripto"));
    set("CuitEmisor", QStringLiteral("30-71234567-8"));
    set("NroIngBrutosEmisor", QStringLiteral("901-123456-7"));
    set("FechaInicActividades", QDate(2015, 4, 1));
    set("NroCompYNroPtoVta", QStringLiteral("0003-00001234"));
    set("FechaComprobante", QDate(2026, 12, 14));
    set("CodYNomCliente", QStringLiteral("C0042 - Ferretería Núñez"));
    set("DomicilioCompletoCliente", QStringLiteral("Belgrano 55 - Rosario - Santa Fe"));
    set("NroCUITCliente", QStringLiteral("20-12345678-6"));
    set("CondIVACliente", QStringLiteral("Responsable Inscripto"));
    set("CondiciondePago1", QStringLiteral("Cuenta corriente 30 días"));
    double subtotal = 0;
    // Rows count from 1, and the totals follow from them. With renglones = 3 the prices are 101,
    // 102 and 103, so the subtotal is 612, the tax 128.52 and the total 740.52. With 0 no row is
    // set and the totals are 0.
    for (int r = 1; r <= renglones; ++r) {
        const double precio = 100.0 + r;
        // The index is 8 bits wide, so renglones must stay at 255 or below: row 256 would wrap to
        // 0, the index that the header values use.
        const quint8 rr = quint8(r);
        SetVariableFormulario(QStringLiteral("CodigoArticuloRn"), rr,
            QStringLiteral("ART%1").arg(r, 4, 10, QLatin1Char('0')));
        SetVariableFormulario(QStringLiteral("DescripcionRn"), rr, descripcion(r));
        SetVariableFormulario(QStringLiteral("CantidadRn"), rr, 2.0, 2);
        SetVariableFormulario(QStringLiteral("ImporteUnitRn"), rr, precio, 2);
        SetVariableFormulario(QStringLiteral("PorcIVARn"), rr, 21.0, 2);
        SetVariableFormulario(QStringLiteral("ImporteTotalRn"), rr, 2 * precio, 2);
        subtotal += 2 * precio;
    }
    set("SubtotalComprobante", subtotal);
    set("PorcentajeIVA1", 21.0);
    set("ImporteIVA1", subtotal * 0.21);
    set("TotalComprobante", subtotal * 1.21);
    set("ImporteEnLetras1", QStringLiteral("Pesos según el total"));
    set("CAIE", QStringLiteral("76123456789012"));
    set("CAIEVto", QDate(2026, 12, 24));
    set("CodBarrasAFIP",
        CodificarI2de5(QStringLiteral("30712345678"
                                      "001"
                                      "00003"
                                      "76123456789012"
                                      "20261224"),
            true));
}

} // namespace muestra
