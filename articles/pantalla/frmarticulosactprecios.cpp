/*
 * Keeps the markup, net price and final price of each of an article's price lists in step with a
 * cost and the article's taxes, and writes them back to its row in Articulos. Cargar must run
 * first, since it fills the prices, markups and tax data that the calculations use. The field
 * handlers and the two calculate buttons then change Recargos and Precios, and
 * CalcularPreciosFinales derives the tax figures and repaints the grid. Modificado records that
 * there is something to store and ReCalculoPrecios that a recalculation has run; Grabar looks at
 * both. The same class also works unseen in ModoAuto, with no questions asked.
 */
#include "articles/pantalla/frmarticulosactprecios.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;
// Price type of each list by position, used to fetch its name. The numbers are not consecutive:
// index 3 is type 5 but index 4 is type 7, so the type cannot be computed from the index.
constexpr quint8 kTiposLista[TFrmArticulosActPrecios::kListas] = { 2, 3, 4, 5, 7, 8 };

QString conMascara(const TImporte &x)
{
    return TextoImporteForm(x);
}

// Format of the markup and net boxes. Grabar compares their text with this same format to tell
// whether the user typed something, so the painting and the comparison must not drift apart.
QString enEdit(const TImporte &x, int decimales)
{
    return TextoImporteForm(x, decimales);
}

// What the user left in an edit; 0 for an empty or unreadable text.
TImporte deEdit(const QLineEdit *e)
{
    return TImporte::ParseUsuario(e->text()).value_or(TImporte());
}

} // namespace

TFrmArticulosActPrecios::TFrmArticulosActPrecios(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Actualizar Precios Artículo"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosActPrecios");
    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    QFont negrita = LblTitulo->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 2);
    LblTitulo->setFont(negrita);
    raiz->addWidget(LblTitulo);

    auto *costo = new QHBoxLayout;
    JvCalcEdtNuevoCostoCompra = CrearEdit(this, "JvCalcEdtNuevoCostoCompra", 30);
    ChkBxCalcAuto
        = CrearControl<QCheckBox>(this, "ChkBxCalcAuto", QStringLiteral("Calcula al Editar"));
    LblCostoUltCompra = CrearControl<QLabel>(this, "LblCostoUltCompra");
    LblFechaUltCompra = CrearControl<QLabel>(this, "LblFechaUltCompra");
    costo->addWidget(new QLabel(QStringLiteral("Nuevo Costo :"), this));
    costo->addWidget(JvCalcEdtNuevoCostoCompra);
    costo->addWidget(ChkBxCalcAuto);
    costo->addStretch(1);
    costo->addWidget(new QLabel(QStringLiteral("Costo Ult. Compra"), this));
    costo->addWidget(LblCostoUltCompra);
    costo->addWidget(new QLabel(QStringLiteral("Fecha"), this));
    costo->addWidget(LblFechaUltCompra);
    raiz->addLayout(costo);

    LblDivisa = CrearControl<QLabel>(this, "LblDivisa");
    raiz->addWidget(LblDivisa);
    auto *rejilla = new QGridLayout;
    LblColGravado = new QLabel(this);
    LblColIva = new QLabel(this);
    LblColImpInt = CrearControl<QLabel>(this, "LblColImpInt");
    const QList<QWidget *> titulos { new QLabel(QString(), this),
        new QLabel(QStringLiteral("% de Recargo"), this),
        new QLabel(QStringLiteral("Precio Neto"), this), LblColGravado, LblColIva, LblColImpInt,
        new QLabel(QStringLiteral("Bruto Final"), this) };
    for (int c = 0; c < titulos.size(); ++c)
        rejilla->addWidget(titulos[c], 0, c, Qt::AlignCenter);
    // Row 0 of the grid holds the titles, so list n goes in row n + 1. Object names also count
    // from 1, like the columns PrecioVenta1 and Recargos1.
    for (int n = 0; n < kListas; ++n) {
        const QByteArray sufijo = QByteArray::number(n + 1);
        LblTipo[n] = new QLabel(this);
        EdtRecargo[n] = CrearEdit(this, "EdtRecargo" + sufijo, 30);
        EdtNeto[n] = CrearEdit(this, "EdtNeto" + sufijo, 30);
        LblGravado[n] = new QLabel(this);
        LblIva[n] = new QLabel(this);
        LblImpInt[n] = new QLabel(this);
        EdtFinal[n] = CrearEdit(this, "EdtFinal" + sufijo, 30);
        LblGravado[n]->setObjectName(QStringLiteral("LblGravado") + QString::number(n + 1));
        LblIva[n]->setObjectName(QStringLiteral("LblIva") + QString::number(n + 1));
        LblImpInt[n]->setObjectName(QStringLiteral("LblImpInt") + QString::number(n + 1));
        const QList<QWidget *> fila { LblTipo[n], EdtRecargo[n], EdtNeto[n], LblGravado[n],
            LblIva[n], LblImpInt[n], EdtFinal[n] };
        for (int c = 0; c < fila.size(); ++c)
            rejilla->addWidget(fila[c], n + 1, c);
        for (QLabel *l : { LblGravado[n], LblIva[n], LblImpInt[n] })
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLineEdit *e : { EdtRecargo[n], EdtNeto[n], EdtFinal[n] }) {
            e->setAlignment(Qt::AlignRight);
            e->setProperty("lista", n);
            // Lets eventFilter see Enter before the field does.
            e->installEventFilter(this);
        }
        // The index is captured by value, so each field's handler keeps its own list number after
        // the loop ends.
        connect(EdtRecargo[n], &QLineEdit::editingFinished, this, [this, n] { SalirRecargo(n); });
        connect(EdtNeto[n], &QLineEdit::editingFinished, this, [this, n] { SalirNeto(n); });
        connect(EdtFinal[n], &QLineEdit::editingFinished, this, [this, n] { SalirFinal(n); });
    }
    raiz->addLayout(rejilla);

    AgregarBotones(FilaBotones(), this,
        { { BtnCalcCosto, "BtnCalcCosto", QStringLiteral("Calcular x &Costo") },
            { BtnCalcVenta, "BtnCalcVenta", QStringLiteral("Calcular x &Venta") },
            { BtnHistorico, "BtnHistorico", QStringLiteral("F5 &Historico") } },
        0);
    raiz->addLayout(FilaBotones());
    // Stays disabled until a calculate button runs or automatic calculation is ticked.
    BtnAceptar->setEnabled(false);

    connect(BtnCalcCosto, &QPushButton::clicked, this, &TFrmArticulosActPrecios::CalcularXCosto);
    connect(BtnCalcVenta, &QPushButton::clicked, this, &TFrmArticulosActPrecios::CalcularXVenta);
    connect(BtnHistorico, &QPushButton::clicked, this, [this] { MostrarMovimientosArticulo(Art); });
    connect(ChkBxCalcAuto, &QCheckBox::clicked, this,
        [this](bool marcado) { BtnAceptar->setEnabled(marcado); });
    connect(JvCalcEdtNuevoCostoCompra, &QLineEdit::editingFinished, this,
        &TFrmArticulosActPrecios::SalirNuevoCosto);
    // Cancel drops whatever was not written.
    disconnect(BtnCancelar, nullptr, this, nullptr);
    connect(BtnCancelar, &QPushButton::clicked, this, [this] {
        Modificado = false;
        reject();
    });
    resize(860, 360);
}

// Returns false when the article does not exist, before any member or label is touched. Otherwise
// it replaces the prices, markups and taxes with the stored ones.
bool TFrmArticulosActPrecios::Cargar(qint64 idArticulo)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM Articulos"),
                           QStringLiteral("      WHERE (Id_Articulo= :id)") },
        QStringLiteral("id"), idArticulo);
    if (q->isEmpty())
        return false;
    Art.IdArticulo = idArticulo;
    for (int n = 0; n < kListas; ++n) {
        const QString i = QString::number(n + 1);
        Recargos[n] = ImporteCampo(*q, QStringLiteral("Recargos") + i, kModo);
        Precios[n] = ImporteCampo(*q, QStringLiteral("PrecioVenta") + i, kModo);
    }
    m_recargosOrig = Recargos;
    m_preciosOrig = Precios;
    // A null column means the whole net price is taxable. A stored 0 is a real value and stays 0.
    Impuestos.GravadoIVA = q->fieldByName(QStringLiteral("GravadoIVA")).isNull()
        ? TImporte(100)
        : ImporteCampo(*q, QStringLiteral("GravadoIVA"), kModo);
    // The rate arrives as a double and is turned into a decimal amount here, so the later
    // arithmetic stays decimal.
    Impuestos.PorcIVA = TImporte::DesdeDoubleAproximado(
        GetPorcentajeIVA(quint8(q->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger())), kModo);
    Impuestos.ImpIntFijo = ImporteCampo(*q, QStringLiteral("ImpIntFijo"), kModo);
    Impuestos.ImpIntPorc = ImporteCampo(*q, QStringLiteral("ImpIntPorc"), kModo);
    const TImporte costoUlt = ImporteCampo(*q, QStringLiteral("CostoUltimaCompra"), kModo);
    Art.CostoUltimaCompra = costoUlt;
    LblCostoUltCompra->setText(conMascara(costoUlt));
    LblFechaUltCompra->setText(q->fieldByName(QStringLiteral("FechaUltimaCompra"))
                                   .asDate()
                                   .toString(QStringLiteral("dd/MM/yyyy")));
    LblTitulo->setText(q->fieldByName(QStringLiteral("Codigo")).asString().trimmed()
        + QStringLiteral(" - ") + q->fieldByName(QStringLiteral("Descripcion")).asString());
    {
        auto d = ConsultaDtMod({ QStringLiteral("SELECT GetNombreDivisa(:divisa)") });
        TextoParam(d->paramByName(QStringLiteral("divisa")),
            q->fieldByName(QStringLiteral("Divisa")).asString(), 1);
        d->open();
        LblDivisa->setText(
            QStringLiteral("Precios en ") + (d->isEmpty() ? QString() : d->field(0).asString()));
    }
    LblColGravado->setText(
        QStringLiteral("Gravado\n") + Impuestos.GravadoIVA.toString() + QStringLiteral(" %"));
    LblColIva->setText(
        QStringLiteral("IVA \n") + conMascara(Impuestos.PorcIVA) + QStringLiteral(" %"));
    // The title follows the kind of internal tax: a fixed amount has no percentage to show.
    LblColImpInt->setText(ModoImpInterno(Impuestos) == TModoImpInterno::Fijo
            ? QStringLiteral("Imp.Int Fijo")
            : QStringLiteral("Imp.Int% \n") + conMascara(Impuestos.ImpIntPorc));
    // Has to come last, because it needs both Precios and Impuestos. It leaves Modificado alone,
    // so a freshly loaded article has nothing to store.
    CalcularPreciosFinales();
    return true;
}

// The net prices are the source: gravado, IVA, internal tax and final are derived from them.
// Recargos and Precios are not changed here, so callers must settle both first.
void TFrmArticulosActPrecios::CalcularPreciosFinales()
{
    for (int n = 0; n < kListas; ++n)
        Calculados[n] = CalcularDesdeNeto(Precios[n], Impuestos);
    MostrarPreciosCalculados();
}

// Repaints every box from the members, so typed text that has not yet reached Recargos or Precios
// is lost. Setting text from code does not raise editingFinished, so the field handlers can end up
// here without being called again.
void TFrmArticulosActPrecios::MostrarPreciosCalculados()
{
    const int decimales = GetDecimalesPrecios();
    for (int n = 0; n < kListas; ++n) {
        LblTipo[n]->setText(GetNombreTipoPrecio(kTiposLista[n]));
        EdtRecargo[n]->setText(enEdit(Recargos[n], decimales));
        EdtNeto[n]->setText(enEdit(Precios[n], decimales));
        LblGravado[n]->setText(conMascara(Calculados[n].Gravado));
        LblIva[n]->setText(conMascara(Calculados[n].Iva));
        LblImpInt[n]->setText(conMascara(Calculados[n].ImpInterno));
        EdtFinal[n]->setText(conMascara(Calculados[n].Final));
    }
}

// The two calculate buttons finish here. Both flags are needed for Grabar to go on to the update.
void TFrmArticulosActPrecios::Recalculado()
{
    Modificado = true;
    ReCalculoPrecios = true;
    BtnAceptar->setEnabled(true);
}

// Keeps the markups and replaces the net prices: with a cost of 100, a markup of 30 gives a net
// price of 130.
void TFrmArticulosActPrecios::CalcularXCosto()
{
    for (int n = 0; n < kListas; ++n)
        Precios[n] = importes::MasPorcentaje(NuevoCosto, Recargos[n]);
    CalcularPreciosFinales();
    Recalculado();
}

// The inverse of CalcularXCosto. It keeps the net prices and replaces the markups, so a cost of
// 100 and a net price of 130 give a markup of 30.
void TFrmArticulosActPrecios::CalcularXVenta()
{
    for (int n = 0; n < kListas; ++n)
        Recargos[n] = importes::PorcentajeDeAumento(NuevoCosto, Precios[n]);
    CalcularPreciosFinales();
    Recalculado();
}

// Shared by the markup and net fields, with recargo telling which of the two was left. That one is
// taken as typed and the other is derived from it: at a cost of 100, a markup of 25 makes the net
// 125, and a net of 150 makes the markup 50.
void TFrmArticulosActPrecios::salirDelPar(int n, bool recargo)
{
    const TImporte leido = deEdit(recargo ? EdtRecargo[n] : EdtNeto[n]);
    TImporte &valor = recargo ? Recargos[n] : Precios[n];
    if (leido != valor) {
        valor = leido;
        Modificado = true;
    }
    // Without automatic calculation the typed value is kept but its partner is not brought into
    // line. If no recalculation has run by then, Grabar refuses to store.
    if (!ChkBxCalcAuto->isChecked())
        return;
    if (recargo)
        Precios[n] = importes::MasPorcentaje(NuevoCosto, Recargos[n]);
    else
        Recargos[n] = importes::PorcentajeDeAumento(NuevoCosto, Precios[n]);
    // The accept button needs no change here, as ticking the box has already enabled it.
    Modificado = true;
    ReCalculoPrecios = true;
    CalcularPreciosFinales();
}

void TFrmArticulosActPrecios::SalirRecargo(int n)
{
    salirDelPar(n, true);
}

void TFrmArticulosActPrecios::SalirNeto(int n)
{
    salirDelPar(n, false);
}

void TFrmArticulosActPrecios::SalirFinal(int n)
{
    // The final price as displayed, with the mask's two decimals.
    const TImporte final = deEdit(EdtFinal[n]).Redondear(2, kModo);
    // Both sides are rounded as displayed, so merely passing through the field is not an edit: a
    // computed 121.004 shows as 121.00 and compares equal.
    if (final == Calculados[n].Final.Redondear(2, kModo))
        return;
    // Works backwards, from the final price to the net and from the net to the markup. The last
    // call then computes the final price again from that net, so what is shown follows from the
    // net price kept.
    const TPrecioCalculado desdeFinal = CalcularDesdeFinal(final, Impuestos);
    Precios[n] = desdeFinal.Neto;
    Recargos[n] = importes::PorcentajeDeAumento(NuevoCosto, Precios[n]);
    Modificado = true;
    CalcularPreciosFinales();
}

void TFrmArticulosActPrecios::SalirNuevoCosto()
{
    // A read-only cost was given by the caller. Reading it back from the box would replace it with
    // the text's rounded decimals.
    if (JvCalcEdtNuevoCostoCompra->isReadOnly())
        return;
    // Only the cost is stored. Prices and markups follow when a calculation next uses it.
    NuevoCosto = deEdit(JvCalcEdtNuevoCostoCompra);
}

// Returns true when the prices are stored or there was nothing to store, and false when the user
// or the database stopped it. The checks run before the statement is built, so a refusal leaves
// the row untouched.
bool TFrmArticulosActPrecios::Grabar()
{
    // A value typed and not left yet still counts as a change (F2 does not leave the field).
    if (!ModoAuto)
        for (int n = 0; n < kListas; ++n) {
            const TImporte r = deEdit(EdtRecargo[n]);
            const TImporte p = deEdit(EdtNeto[n]);
            const int decimales = GetDecimalesPrecios();
            // The text is compared before the value because the box shows fewer decimals than the
            // member may hold. A markup of 33.333333 shown as 33.33 would read back as a different
            // number; since its text still matches the format, the full value is kept.
            if (EdtRecargo[n]->text() != enEdit(Recargos[n], decimales) && r != Recargos[n]) {
                Recargos[n] = r;
                Modificado = true;
            }
            if (EdtNeto[n]->text() != enEdit(Precios[n], decimales) && p != Precios[n]) {
                Precios[n] = p;
                Modificado = true;
            }
        }
    if (!Modificado)
        return true;
    // Stops markups and net prices that no longer agree with each other from being stored after a
    // manual edit.
    if (!ReCalculoPrecios) {
        MsjInformacion(QStringLiteral("No ha recalculado los Precios luego de modificarlos."));
        return false;
    }
    // Answering no abandons the changes and closes the dialog. The false result keeps the caller
    // from treating it as saved.
    if (!ModoAuto && !MsjConfirmacion(QStringLiteral("Actualiza los Precios ?"))) {
        Modificado = false;
        reject();
        return false;
    }
    QStringList asignaciones { QStringLiteral("CostoUltimaCompra = :costo"),
        QStringLiteral("FechaCambioPrecio = :fecha") };
    // Counts from 1 because the number becomes part of the column and parameter names: n = 2 gives
    // "PrecioVenta2 = :p2, Recargos2 = :r2". The loop that fills the parameters builds the same
    // names with n + 1. Every list is written, changed or not.
    for (int n = 1; n <= kListas; ++n)
        asignaciones << QStringLiteral("PrecioVenta%1 = :p%1, Recargos%1 = :r%1").arg(n);
    try {
        auto q = ConsultaDtMod({ QStringLiteral("UPDATE Articulos"),
            QStringLiteral("SET ") + asignaciones.join(QStringLiteral(", ")),
            QStringLiteral("WHERE (Id_Articulo = :id)") });
        ImporteParam(q->paramByName(QStringLiteral("costo")), NuevoCosto);
        // The date comes from the server, so a wrong clock on the workstation does not reach the
        // row.
        q->paramByName(QStringLiteral("fecha")).setAsDate(FechaAQDate(GetFechaHoraServidor()));
        for (int n = 0; n < kListas; ++n) {
            // Within the DECIMAL(20,9) columns whatever the markup.
            ImporteParam(q->paramByName(QStringLiteral("p%1").arg(n + 1)), Precios[n]);
            ImporteParam(q->paramByName(QStringLiteral("r%1").arg(n + 1)), Recargos[n]);
        }
        q->paramByName(QStringLiteral("id")).setAsInteger(Art.IdArticulo);
        q->execSql();
    } catch (const platform::DatabaseError &e) {
        // Unseen, the caller decides: it may be inside a unit of work that must not show a box.
        if (ModoAuto)
            throw;
        MsjError(e.message());
        return false;
    }
    // Cleared only after the update went through. After a database error the changes still count
    // as pending and can be stored again.
    Modificado = false;
    return true;
}

bool TFrmArticulosActPrecios::Validar()
{
    return Grabar();
}

bool TFrmArticulosActPrecios::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_F2,
                     [this] {
                         // Aceptar is called directly, which would bypass a disabled button, hence
                         // the test. The other two keys use click(), which does nothing on a
                         // disabled button.
                         if (BtnAceptar->isEnabled())
                             Aceptar();
                     } },
                   { Qt::Key_F5, [this] { BtnHistorico->click(); } },
                   { Qt::Key_Escape, [this] { BtnCancelar->click(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

bool TFrmArticulosActPrecios::eventFilter(QObject *obj, QEvent *ev)
{
    // Enter moves on, as the fields of this dialog are filled one after the other.
    if (ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        // Swallowing the key keeps Enter from reaching the dialog, where it could press a button.
        // The field's value is still taken, because moving the focus away raises editingFinished
        // and runs its handler.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && qobject_cast<QLineEdit *>(obj)) {
            focusNextChild();
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult ActualizarPreciosArticulo(
    const TRArticulo &articulo, bool costoEditable, const TImporte &nuevoCosto)
{
    TDialogoTemporal<TFrmArticulosActPrecios> f(PropietarioDialogo());
    // Set before Cargar, which then replaces the id and the last purchase cost with those of the
    // row it reads.
    f->Art = articulo;
    if (!f->Cargar(articulo.IdArticulo)) {
        MsjInformacion(QStringLiteral("No Existe el Artículo"));
        return QMessageBox::NoButton;
    }
    PrepararFormArticulos(f.get());
    // Must follow Cargar, since the last purchase cost comes from the row just read. When the cost
    // is editable the nuevoCosto argument is not used.
    f->NuevoCosto = costoEditable ? f->Art.CostoUltimaCompra : nuevoCosto;
    f->JvCalcEdtNuevoCostoCompra->setText(enEdit(f->NuevoCosto, GetDecimalesPrecios()));
    // SalirNuevoCosto tests this property, so a fixed cost keeps all its decimals whatever the box
    // shows.
    f->JvCalcEdtNuevoCostoCompra->setReadOnly(!costoEditable);
    f->JvCalcEdtNuevoCostoCompra->setEnabled(costoEditable);
    return f.Ejecutar();
}

// Applies a new cost without showing the dialog: the stored markups stay and the net prices
// follow, so a markup of 40 and a cost of 200 give 280. Returns false for id 0 or an article that
// does not exist. A database error during the update leaves as an exception, so a caller inside a
// transaction has to handle it.
bool RecalcularPreciosXCosto(qint64 idArticulo, const TImporte &nuevoCosto)
{
    if (idArticulo == 0)
        return false;
    TFrmArticulosActPrecios f;
    // Makes Grabar skip the boxes and the confirmation, and rethrow database errors instead of
    // showing them.
    f.ModoAuto = true;
    f.NuevoCosto = nuevoCosto;
    if (!f.Cargar(idArticulo))
        return false;
    // Sets both flags that Grabar tests, so the update is reached without any user action.
    f.CalcularXCosto();
    return f.Grabar();
}
