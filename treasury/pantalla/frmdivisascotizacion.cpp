/*
 * Takes a purchase and a sale price for one currency and passes them to GrabarCotizacionDivisa.
 * Abrir must run before the form is shown: it fills the combo, sets both prices to zero and fixes
 * the date and time. Validar then turns the texts into a TRCotizacionDivisa with that same date
 * and time, so what is stored is the moment of opening and not that of acceptance.
 */
#include "treasury/pantalla/frmdivisascotizacion.h"

#include "companies/combosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/editsololectura.h"
#include "foundation/mensajes.h"
#include "treasury/divisas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *precio(QWidget *padre, const char *nombre)
{
    QLineEdit *e = CrearEdit(padre, nombre, 24);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// The price typed, or none (after telling the user) when it is not a number.
std::optional<TImporte> leerPrecio(QLineEdit *e, const QString &nombre)
{
    QString error;
    // ParseUsuario leaves the reason of a failure in `error`. It is shown after the name of the
    // price, and the focus goes to the edit to be corrected.
    const auto v = TImporte::ParseUsuario(e->text(), &error);
    if (!v) {
        MsjError(QStringLiteral("%1: %2").arg(nombre, error));
        e->setFocus();
    }
    return v;
}

} // namespace

TFrmDivisasCotizacion::TFrmDivisasCotizacion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Nueva Cotización Divisa"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmDivisasCotizacion");
    CmbDivisa = CrearCombo(this, "CmbDivisa");
    // Date and time are for reading only; the values stored are m_fecha and m_hora, not these
    // texts.
    EdtFecha = CrearEditSoloLectura(this, "EdtFecha", 10);
    EdtHora = CrearEditSoloLectura(this, "EdtHora", 10);
    EdtPrecioCompra = precio(this, "EdtPrecioCompra");
    EdtPrecioVenta = precio(this, "EdtPrecioVenta");
    auto *datos = new QWidget(this);
    DisponerFilas(
        datos, { { "&Divisa :", CmbDivisa }, { "Fecha :", EdtFecha }, { "Hora :", EdtHora } });
    QGroupBox *mercado = GrupoFilas(this, "GrpCotizacion", QStringLiteral("Cotización de Mercado"),
        { { "Precio &Compra :", EdtPrecioCompra }, { "Precio &Venta :", EdtPrecioVenta } });
    raiz->addWidget(datos);
    raiz->addWidget(mercado);
    raiz->addLayout(FilaBotones());
}

void TFrmDivisasCotizacion::Abrir()
{
    // Deleted currencies can still be quoted: old vouchers convert through them.
    LlenarCombo(CmbDivisa,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT(Estado = 3)"), QStringLiteral("ORDER BY Nombre") });
    // No currency is proposed, so that a price is not recorded by mistake under the first one of
    // the list.
    CmbDivisa->setCurrentIndex(-1);
    // Both are kept in members so that the quotation is stored with the date and time on display,
    // however long the form stays open.
    m_fecha = GetFechaHoraServidor();
    m_hora = Ahora();
    EdtFecha->setText(FechaAQDate(m_fecha).toString(QStringLiteral("dd/MM/yyyy")));
    EdtHora->setText(FechaAQTime(m_hora).toString(QStringLiteral("HH:mm:ss")));
    // The zero is written with the decimals used for quotations, which shows the user the
    // precision expected.
    const QString cero = TImporte().toStringSistema(GetDecimalesCotizacion());
    EdtPrecioCompra->setText(cero);
    EdtPrecioVenta->setText(cero);
    CmbDivisa->setFocus();
}

bool TFrmDivisasCotizacion::Validar()
{
    // The prices are read one after the other and the first bad one ends the check, so a single
    // message appears at a time.
    const auto compra = leerPrecio(EdtPrecioCompra, QStringLiteral("Precio Compra"));
    if (!compra)
        return false;
    const auto venta = leerPrecio(EdtPrecioVenta, QStringLiteral("Precio Venta"));
    if (!venta)
        return false;
    TRCotizacionDivisa c;
    const QString codigo = CmbDivisa->currentData().toString();
    // With no currency chosen the combo has no data and the letter stays null. It is not tested
    // here: the record goes on to GrabarCotizacionDivisa, and a false result puts the focus on the
    // combo.
    c.Codigo = codigo.isEmpty() ? QChar() : codigo.at(0);
    c.Fecha = m_fecha;
    c.Hora = m_hora;
    c.ValorCompra = *compra;
    c.ValorVenta = *venta;
    if (GrabarCotizacionDivisa(c))
        return true;
    CmbDivisa->setFocus();
    return false;
}

TModalResult IngresarCotizacionDivisa()
{
    TDialogoTemporal<TFrmDivisasCotizacion> dlg(PropietarioDialogo());
    dlg->Abrir();
    return dlg.Ejecutar();
}
