/*
 * Buys or sells a foreign currency for local money while keeping quantity, rate and total in step.
 * The edits themselves are the state: each calculation reads their text and writes its result
 * back, already rounded for display. Typing a quantity updates the total at once, whereas the rate
 * and the total act when their edit is left. A typed total sets the quantity, and the total is
 * then worked out again from it. Validar repeats the calculation, checks the limits and hands the
 * operation to GrabarCompraVentaDivisa.
 */
#include "treasury/pantalla/frmdivisascpravta.h"

#include "companies/combosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"
#include "treasury/compraventadivisas.h"
#include "treasury/divisas.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *numero(QWidget *padre, const char *nombre)
{
    QLineEdit *e = CrearEdit(padre, nombre, 16);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// What an edit holds; 0 for what is not a number.
TImporte leer(const QLineEdit *e)
{
    // Text that is half typed or not a number counts as 0 without a message, since this runs while
    // the user is still typing. Validar parses the texts again and refuses such a value.
    return TImporte::ParseUsuario(e->text()).value_or(TImporte());
}

void mostrar(QLineEdit *e, const TImporte &v, int decimales = 2)
{
    // In Qt setText does not emit textEdited, so a value written from here does not start
    // CalcularTotal. That keeps the edits from triggering one another, and callers must ask for
    // the next calculation themselves.
    e->setText(v.toStringSistema(decimales));
}

// Leaving an edit runs the action.
class TAlSalir : public QObject
{
public:
    TAlSalir(QObject *padre, std::function<void()> accion)
        : QObject(padre)
        , m_accion(std::move(accion))
    { }
    bool eventFilter(QObject *, QEvent *ev) override
    {
        // Focus is also lost when another window becomes active, so the action may run several
        // times with nothing changed and has to bear it.
        if (ev->type() == QEvent::FocusOut)
            m_accion();
        // The event goes on to the edit, which needs it for its own handling of the lost focus.
        return false;
    }

private:
    std::function<void()> m_accion;
};

} // namespace

TFrmDivisasCpraVta::TFrmDivisasCpraVta(QWidget *owner, bool compra)
    : TFrmDlgBase(owner,
        compra ? QStringLiteral("Compra de Divisa") : QStringLiteral("Venta de Divisa"), true,
        QStringLiteral("&Aceptar"))
    , Compra(compra)
{
    auto *raiz = AbrirDialogo(this, "FrmDivisasCpraVta");
    CmbDivisa = CrearCombo(this, "CmbDivisa");
    EdtCantidad = numero(this, "EdtCantidad");
    EdtCotizacion = numero(this, "EdtCotizacion");
    EdtTotal = numero(this, "EdtTotal");
    LblDivisaCantidad = new QLabel(this);
    LblDivisaCotizacion = new QLabel(this);
    LblDivisaTotal = new QLabel(this);
    // Joins an edit and its symbol in one widget, because each row of the form takes a single
    // field. The margins are removed so that these edits line up with the combo.
    const auto conSimbolo = [this](QLineEdit *e, QLabel *l) {
        auto *w = new QWidget(this);
        auto *fila = new QHBoxLayout(w);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(e);
        fila->addWidget(l);
        return w;
    };
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Divisa", CmbDivisa }, { "Cantidad", conSimbolo(EdtCantidad, LblDivisaCantidad) },
            { "Cotización", conSimbolo(EdtCotizacion, LblDivisaCotizacion) },
            { "Total", conSimbolo(EdtTotal, LblDivisaTotal) } });
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why Abrir calls DivisaElegida itself.
    connect(CmbDivisa, &QComboBox::activated, this, &TFrmDivisasCpraVta::DivisaElegida);
    connect(EdtCantidad, &QLineEdit::textEdited, this, &TFrmDivisasCpraVta::CalcularTotal);
    // Each filter is a child of the form and lives as long as it does.
    EdtCotizacion->installEventFilter(new TAlSalir(this, [this] { CalcularTotal(); }));
    EdtTotal->installEventFilter(new TAlSalir(this, [this] { CalcularCantidad(); }));
}

void TFrmDivisasCpraVta::Abrir()
{
    const QChar local = GetMonedaSucursal();
    // A NULL state is read as 0. Without IFNULL the NOT IN test would give NULL and the currency
    // would drop out of the list.
    LlenarCombo(CmbDivisa,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT (IFNULL(Estado, 0) IN (3, 22)) AND (Codigo <> :local)"),
            QStringLiteral("ORDER BY Codigo") },
        false, [&](platform::Query &q) {
            q.paramByName(QStringLiteral("local")).setAsString(QString(local));
        });
    CmbDivisa->setCurrentIndex(CmbDivisa->count() > 0 ? 0 : -1);
    const QString simbolo = GetNombreAbrDivisa(local);
    // Rate and total are both in local money and keep this symbol; only the symbol of the quantity
    // follows the chosen currency.
    LblDivisaCotizacion->setText(simbolo);
    LblDivisaTotal->setText(simbolo);
    // The quantity has to be set before DivisaElegida, which ends by working out the total from
    // it.
    mostrar(EdtCantidad, TImporte(1));
    DivisaElegida();
}

void TFrmDivisasCpraVta::DivisaElegida()
{
    const QString codigo = CmbDivisa->currentData().toString();
    const QChar d = codigo.isEmpty() ? QChar() : codigo.at(0);
    LblDivisaCantidad->setText(d.isNull() ? QString() : GetNombreAbrDivisa(d));
    // The rate is shown with four decimals and the other amounts with two. Without a currency it
    // is 0, and so is the total.
    mostrar(EdtCotizacion, d.isNull() ? TImporte() : GetValorDivisa(d), 4);
    CalcularTotal();
}

void TFrmDivisasCpraVta::CalcularTotal()
{
    mostrar(EdtTotal, TotalCompraVentaDivisa(leer(EdtCantidad), leer(EdtCotizacion)));
}

void TFrmDivisasCpraVta::CalcularCantidad()
{
    const TImporte cotizacion = leer(EdtCotizacion);
    // A zero rate gives quantity 0 instead of a division by zero. Otherwise the quotient is
    // rounded to two decimals: a total of 100 at a rate of 3 gives 33.33.
    const TImporte cantidad = cotizacion.EsCero()
        ? TImporte()
        : importes::Redondear2(leer(EdtTotal).Entre(cotizacion, importes::ModoCalculo));
    mostrar(EdtCantidad, cantidad);
    // The rounded quantity seldom gives back the exact total typed, so the total is replaced:
    // 33.33 at 3 shows 99.99, not 100. Quantity × rate therefore matches the total on display.
    CalcularTotal();
}

bool TFrmDivisasCpraVta::Validar()
{
    // Whatever was typed last counts as if the edit had been left.
    if (EdtTotal->hasFocus())
        CalcularCantidad();
    else
        CalcularTotal();
    // Parsed again without the fallback to 0 that `leer` has, so text that is not a number is
    // refused here. The upper limits are inclusive: a quantity of 9999.99 passes and 10000 does
    // not.
    const auto cantidad = TImporte::ParseUsuario(EdtCantidad->text());
    const auto cotizacion = TImporte::ParseUsuario(EdtCotizacion->text());
    if (!cantidad || !cotizacion
        || *cantidad > TImporte(9999) + TImporte::DesdeTexto(QStringLiteral("0.99"))
        || *cotizacion > TImporte::DesdeTexto(QStringLiteral("999999999.9999"))) {
        MsjError(QStringLiteral("Revise la cantidad (hasta 9.999,99) y la cotización (hasta "
                                "999.999.999,9999)."));
        return false;
    }
    TRCompraVentaDivisa op;
    op.Compra = Compra;
    const QString codigo = CmbDivisa->currentData().toString();
    op.Divisa = codigo.isEmpty() ? QChar() : codigo.at(0);
    op.Cantidad = *cantidad;
    op.Cotizacion = *cotizacion;
    // Date and time are taken on acceptance, the date from the server.
    op.Fecha = GetFechaHoraServidor();
    op.Hora = Ahora();
    return GrabarCompraVentaDivisa(op);
}

void MostrarDivisasCpraVta(const QString &operacion)
{
    TDialogoTemporal<TFrmDivisasCpraVta> dlg(
        PropietarioDialogo(), operacion == QLatin1String("Compra"));
    dlg->Abrir();
    dlg.Ejecutar();
}
