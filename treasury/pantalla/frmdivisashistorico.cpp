/*
 * Shows the quotations of one currency between two dates in a read-only grid.
 * MostrarDivisasHistorico asks for the currency and then the dates, and either question can end
 * it. The form is then created and its Abrir runs the query before anything is shown, because the
 * number of rows decides whether the form appears at all.
 */
#include "treasury/pantalla/frmdivisashistorico.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/divisas.h"
#include "treasury/pantalla/frmdivisasabm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDivisasHistorico::TFrmDivisasHistorico(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Histórico Divisa"), false, QStringLiteral("&Aceptar"))
{
    auto *raiz = AbrirDialogo(this, "FrmDivisasHistorico");
    setEnterAcepta(true);
    MyQHistorico = CrearConsultaDtMod(this, "MyQHistorico");
    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    raiz->addWidget(LblTitulo);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(FilaBotones());
    // There is nothing to undo in a read-only list, so a single button closes the form.
    BtnCancelar->hide();
    resize(560, 420);
}

int TFrmDivisasHistorico::Abrir(QChar divisa, TDateTime desde, TDateTime hasta)
{
    // The history is searched by letter, and database functions turn that letter into the name and
    // symbol of each row. Both date limits are inclusive, and rows of the same day are ordered by
    // time.
    MyQHistorico->setSql({ QStringLiteral("SELECT GetNombreDivisa(H.Codigo) AS Divisa, "
                                          "GetNombreAbrDivisa(H.Codigo) AS Simbolo,"),
        QStringLiteral("       H.Fecha, H.Hora, H.ValorVenta AS Venta, H.ValorCompra AS Compra"),
        QStringLiteral("FROM Divisas_Historico AS H"),
        QStringLiteral("WHERE (H.Codigo = :cod) AND (H.Fecha >= :desde) AND (H.Fecha <= "
                       ":hasta)"),
        QStringLiteral("ORDER BY H.Fecha, H.Hora") });
    // The three parameters belong to the SQL just set and need their values before the query
    // opens.
    MyQHistorico->paramByName(QStringLiteral("cod")).setAsString(QString(divisa));
    FechaParam(MyQHistorico->paramByName(QStringLiteral("desde")), desde);
    FechaParam(MyQHistorico->paramByName(QStringLiteral("hasta")), hasta);
    MyQHistorico->open();
    // The formats are set on the fields of the opened query and before the grid takes its columns.
    // They affect only the display: the prices in the query are not rounded.
    for (const char *precio : { "Venta", "Compra" })
        Campo(*MyQHistorico, precio).setDisplayFormat(QStringLiteral("0.00"));
    // The names on the left are the aliases of the SELECT above, so a column renamed there must be
    // renamed here too.
    MostrarColumnas(DBGrid, MyQHistorico,
        { { QStringLiteral("Divisa"), QStringLiteral("Divisa") },
            { QStringLiteral("Simbolo"), QStringLiteral("Simbolo") },
            { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Hora"), QStringLiteral("Hora") },
            { QStringLiteral("Venta"), QStringLiteral("Venta") },
            { QStringLiteral("Compra"), QStringLiteral("Compra") } });
    const auto fecha
        = [](TDateTime f) { return FechaAQDate(f).toString(QStringLiteral("dd/MM/yyyy")); };
    // The title repeats the currency and the dates asked for, since the rows alone do not show the
    // limits of the search.
    LblTitulo->setText(QStringLiteral("Cotizaciones Divisa : ") + GetNombreDivisa(divisa)
        + QLatin1Char(' ') + GetNombreAbrDivisa(divisa) + QStringLiteral(" del ") + fecha(desde)
        + QStringLiteral(" al ") + fecha(hasta));
    DBGrid->setFocus();
    // The count lets the caller tell an empty result apart before showing the form.
    return MyQHistorico->recordCount();
}

void MostrarDivisasHistorico()
{
    QChar divisa;
    // The letter is tested as well as the button, because accepting an empty list leaves `divisa`
    // null.
    if (MostrarDivisas(false, divisa) != QMessageBox::Ok || divisa.isNull())
        return;
    TDateTime desde = 0, hasta = 0;
    // The dates are asked for only once there is a currency, and leaving that question ends the
    // whole request.
    if (PedirRangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return;
    TDialogoTemporal<TFrmDivisasHistorico> dlg(PropietarioDialogo());
    // Abrir runs as the argument, so the data is read first. With 0 rows the user gets the message
    // and the form is discarded without having been shown.
    if (MsjConsultaSinResultado(dlg->Abrir(divisa, desde, hasta)))
        return;
    dlg.Ejecutar();
}
