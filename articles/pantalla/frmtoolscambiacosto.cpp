/*
 * Changes the cost kept in the historic lines of one article between two dates. The article field
 * enables the accept button, and Ejecutar then checks the dates and the cost, rounds the cost,
 * asks for confirmation and calls CambiarCostoHistorico. Invalid input returns false before
 * anything is changed.
 */
#include "articles/pantalla/frmtoolscambiacosto.h"

#include "articles/herramientasarticulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The default dates come from the database server rather than from the workstation's clock; the
// local date is used only if the query gives no row.
QDate fechaServidor()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT CURDATE()") });
    return q->isEmpty() ? QDate::currentDate() : q->field(0).asDate();
}

} // namespace

TFrmToolsCambiaCosto::TFrmToolsCambiaCosto(QWidget *owner)
    : TFrmHerramienta(owner, QStringLiteral("Reasigna el Costo de un Producto en los Historicos"))
{
    setObjectName(QStringLiteral("FrmToolsCambiaCosto"));
    auto *cuerpo = new QWidget(this);
    // Read once, so both dates start out equal even around midnight.
    const QDate hoy = fechaServidor();
    DtDesde = new QDateEdit(hoy, cuerpo);
    DtHasta = new QDateEdit(hoy, cuerpo);
    for (QDateEdit *d : { DtDesde, DtHasta }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    CampoArticulo = new TCampoArticuloHerramienta(cuerpo);
    CampoArticulo->Informar = [this](const QString &t) { LblEstado->setText(t); };
    EdtCosto = new QLineEdit(QStringLiteral("0,00"), cuerpo);
    EdtCosto->setMaximumWidth(140);
    DisponerFilas(cuerpo,
        { { "Desde :", DtDesde }, { "Hasta :", DtHasta },
            { "Código / Código de Barras", CampoArticulo }, { "Nuevo Costo :", EdtCosto } });
    Cuerpo(cuerpo);
    // The button depends on the article alone; dates and cost are checked when Ejecutar runs.
    connect(CampoArticulo, &TCampoArticuloHerramienta::cambiado, this,
        [this] { BtnAceptar->setEnabled(CampoArticulo->Encontrado()); });
    resize(620, 240);
}

bool TFrmToolsCambiaCosto::Ejecutar()
{
    // Equal dates pass and cover a single day, which is also the initial state.
    if (DtDesde->date() > DtHasta->date()) {
        MsjMostrar(QStringLiteral("La Fecha Desde no puede ser Superior a la Fecha Hasta"));
        return false;
    }
    QString error;
    const auto costo = TImporte::ParseUsuario(EdtCosto->text(), &error);
    // Zero is a valid cost; a text that does not parse or a negative amount is refused.
    if (!costo || costo->EsNegativo()) {
        MsjError(QStringLiteral("El nuevo costo no es válido. ") + error);
        EdtCosto->setFocus();
        return false;
    }
    const int decimales = GetDecimalesPrecios();
    // Rounded before the question, so the user confirms the very amount that is passed on. With 2
    // decimals, 10,125 becomes 10,13, as halves go away from zero.
    const TImporte redondeado = costo->Redondear(decimales, TModoRedondeo::MitadAlejandoseDeCero);
    const QString codigo = CampoArticulo->Articulo.Codigo.trimmed();
    // Both values go into one arg call, so a percent sign followed by a digit inside the article
    // code is not taken for a placeholder.
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de Realizar el Cambio de Costo del Producto (%1) a %2?.")
                .arg(codigo, TextoImporteForm(redondeado, decimales)))) {
        MsjInformacion(QStringLiteral("Operación Cancelada"));
        return true;
    }
    const TResultadoCambioCosto r = CambiarCostoHistorico(
        CampoArticulo->Articulo.IdArticulo, DtDesde->date(), DtHasta->date(), redondeado);
    // Any result other than Ok ends here without the success message.
    if (r.Resultado != TResultadoHerramienta::Ok)
        return true;
    QString texto
        = QStringLiteral("Se ha realizado el Cambio del Costo del Producto en los Historicos");
    // Lines without an exchange rate keep their old cost, so their number is added to the message
    // instead of claiming a complete change.
    if (r.SinCotizacion > 0)
        texto += QStringLiteral("\n%1 renglones sin cotización de divisa quedaron sin cambiar.")
                     .arg(r.SinCotizacion);
    MsjInformacion(texto);
    return true;
}

TModalResult MostrarCambiaCosto()
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmToolsCambiaCosto> dlg(PropietarioDialogo());
    return dlg.Ejecutar();
}
