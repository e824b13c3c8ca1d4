/*
 * Two modal dialogs that collect filter values for voucher reports, each with a function that runs
 * it and hands back plain data. In the search options a value counts only while its box is
 * checked, so one picked earlier can stay in the form without effect. The movements dialog turns
 * its boxes into a list of voucher types, a title and a list of point-of-sale ids. Both fill the
 * point-of-sale list only when the user asks to choose from it. The first function writes its
 * result after any answer, the second only after OK.
 */
#include "reports/filtroscomprobantes.h"

#include "companies/dtmodempresas.h"
#include "foundation/appmsg.h"
#include "foundation/casillasentabla.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "reports/dialogosreportes.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The points of sale the user may use (entity, not denied, not deleted), in number order: each
// item shows its description and carries its id.
void llenarPuntosDeVenta(QListWidget *lista)
{
    lista->clear();
    if (!DtModConectado())
        return;
    QStringList sql { QStringLiteral("SELECT *,"),
        QStringLiteral("CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc"),
        QStringLiteral("FROM PuntosDeVentas") };
    // The filter is a bare condition, so WHERE is added here and only when there is one; a blank
    // filter would otherwise leave a broken statement.
    if (const QString f = FiltroPtosVtaDenegados(41, QString()); !f.trimmed().isEmpty())
        sql << QStringLiteral("WHERE ") + f;
    sql << QStringLiteral("ORDER BY NroPtoVta");
    auto q = ConsultaDtMod(sql);
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        auto *item = new QListWidgetItem(TextoCampo(*q, "Descripcion").trimmed(), lista);
        item->setToolTip(TextoCampo(*q, "NroPtoVta").trimmed());
        item->setData(Qt::UserRole, EnteroCampo(*q, "Id_PtoVta"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Entries start checked, so a list the user leaves alone gives the ids of all its entries.
        item->setCheckState(Qt::Checked);
    }
}

// The checked items' ids joined by commas.
QString idsMarcados(const QListWidget *lista)
{
    // Checked items with ids 3 and 7 give "3,7"; with none checked the result is an empty string.
    QStringList ids;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            ids << QString::number(lista->item(i)->data(Qt::UserRole).toLongLong());
    return ids.join(u',');
}

// Comes out empty and disabled; the form that owns it enables, clears and fills it when the
// related check box changes.
QListWidget *listaPuntosDeVenta(QWidget *padre)
{
    auto *l = CrearControl<QListWidget>(padre, "cxChkCboBxPtoVta");
    l->setToolTip(QStringLiteral("Seleccione Puntos de Ventas"));
    l->setEnabled(false);
    l->setMaximumHeight(90);
    return l;
}

bool aceptado(TModalResult r)
{
    return r == QMessageBox::Ok;
}

} // namespace

// ---- Search options -----------------------------------------------------------------------

TFrmComprobantesListadosFiltrarPor::TFrmComprobantesListadosFiltrarPor(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Opciones de Busqueda"), true)
{
    setObjectName(QStringLiteral("FrmComprobantesListadosFiltrarPor"));
    // The code box is read-only because it only mirrors the record picked in the search dialog;
    // Filtro reads the record, not this text.
    auto codigo = [this](const char *nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setVisible(false);
        return e;
    };
    auto boton = [this](const char *nombre) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QLatin1String(nombre));
        b->setVisible(false);
        return b;
    };
    CrearCasillas(this,
        { { cxChkBxPorEmpresa, "cxChkBxPorEmpresa", QStringLiteral("Por Empresa") },
            { cxChkBxPorVendedor, "cxChkBxPorVendedor", QStringLiteral("Por Vendedor") },
            { cxChkBxPorTransporte, "cxChkBxPorTransporte", QStringLiteral("Por Transporte") },
            { cxChkBxPorPtoVta, "cxChkBxPorPtoVta", QStringLiteral("Por Ptos.Vtas") },
            { cxChkBxPorProv, "cxChkBxPorProv", QStringLiteral("Por Provincia") },
            { cxChkBxPorClaseEmpresa, "cxChkBxPorClaseEmpresa",
                QStringLiteral("Por Clase Empresa") } });
    cxTxtEdtEmpresa = codigo("cxTxtEdtEmpresa");
    cxTxtEdtVendedor = codigo("cxTxtEdtVendedor");
    cxTxtEdtTransporte = codigo("cxTxtEdtTransporte");
    BtnBuscarEmpresa = boton("BtnBuscarEmpresa");
    BtnBuscarVendedor = boton("BtnBuscarVendedor");
    BtnBuscarTransporte = boton("BtnBuscarTransporte");
    cxChkCboBxPtoVta = listaPuntosDeVenta(this);
    cxLkpCboBxProvincia = CrearControl<QComboBox>(this, "cxLkpCboBxProvincia");
    cxLkpCboBxProvincia->setVisible(false);
    cxLkpCboBxClaseEmpresa = CrearControl<QComboBox>(this, "cxLkpCboBxClaseEmpresa");
    cxLkpCboBxClaseEmpresa->setVisible(false);

    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { { "", { cxChkBxPorEmpresa, cxTxtEdtEmpresa, BtnBuscarEmpresa } },
            { "", { cxChkBxPorVendedor, cxTxtEdtVendedor, BtnBuscarVendedor } },
            { "", { cxChkBxPorTransporte, cxTxtEdtTransporte, BtnBuscarTransporte } },
            { "", { cxChkBxPorPtoVta, cxChkCboBxPtoVta } },
            { "", { cxChkBxPorProv, cxLkpCboBxProvincia } },
            { "", { cxChkBxPorClaseEmpresa, cxLkpCboBxClaseEmpresa } } });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel, 1);
    raiz->addLayout(FilaBotones());

    // Each box shows its own controls while it is checked.
    auto mostrar = [](QCheckBox *c, std::initializer_list<QWidget *> controles) {
        // The controls are copied into a vector because the array behind an initializer_list dies
        // with the call, while the slot runs later.
        QObject::connect(
            c, &QCheckBox::toggled, c, [controles = std::vector<QWidget *>(controles)](bool si) {
                for (QWidget *w : controles)
                    w->setVisible(si);
            });
    };
    mostrar(cxChkBxPorEmpresa, { cxTxtEdtEmpresa, BtnBuscarEmpresa });
    mostrar(cxChkBxPorVendedor, { cxTxtEdtVendedor, BtnBuscarVendedor });
    mostrar(cxChkBxPorTransporte, { cxTxtEdtTransporte, BtnBuscarTransporte });
    mostrar(cxChkBxPorProv, { cxLkpCboBxProvincia });
    mostrar(cxChkBxPorClaseEmpresa, { cxLkpCboBxClaseEmpresa });
    // This list stays visible and is only enabled or disabled. Clearing it on each change drops
    // the user's earlier checks, and a refilled list starts with everything checked again.
    connect(cxChkBxPorPtoVta, &QCheckBox::toggled, this, [this](bool si) {
        cxChkCboBxPtoVta->setEnabled(si);
        cxChkCboBxPtoVta->clear();
        if (si)
            LlenarPuntosDeVenta();
    });
    // Wires one search button to one of the form's company records. The slot keeps pointers to the
    // line edit and the record, which works because both belong to this form, and holds copies of
    // the title and the class set, since those parameters are gone once the constructor ends.
    auto buscar = [this](QPushButton *b, QLineEdit *edit, TREmpresa *destino, QString titulo,
                      SetOfClasesEmpresas clases) {
        connect(b, &QPushButton::clicked, this, [edit, destino, titulo, clases] {
            // The search fills a local record, so a cancelled one leaves the previous choice and
            // its code untouched.
            TREmpresa e;
            if (DialogosReportes().CodigoEmpresa(titulo, e, clases)) {
                *destino = e;
                edit->setText(e.Codigo);
            }
        });
    };
    buscar(BtnBuscarEmpresa, cxTxtEdtEmpresa, &E, QString(), SetOfClasesEmpresas());
    buscar(BtnBuscarVendedor, cxTxtEdtVendedor, &V, QStringLiteral("Seleccione un Vendedor"),
        ClasesEmpresa(QStringLiteral("V")));
    buscar(BtnBuscarTransporte, cxTxtEdtTransporte, &T, QStringLiteral("Seleccione un Transporte"),
        ClasesEmpresa(QStringLiteral("R")));

    // The provinces and the entity's classes of the default set.
    if (DtModConectado()) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Provincia,Provincia,"),
            QStringLiteral("CONCAT(Id_Provincia,' - ',Provincia) AS CodyNomSTR"),
            QStringLiteral("FROM kztables.Provincias") });
        q->open();
        for (q->first(); !q->eof(); q->next())
            cxLkpCboBxProvincia->addItem(
                TextoCampo(*q, "CodyNomSTR"), EnteroCampo(*q, "Id_Provincia"));
    }
    if (TDtModEmpresas *m = DtModEmpresas()) {
        CargarClasesEmpresaSistema(ClasesEmpresaDefecto());
        const int tipo = m->DSEmpClasesSis->columnOf(QStringLiteral("Tipo"));
        const int nombre = m->DSEmpClasesSis->columnOf(QStringLiteral("Nombre"));
        // A negative Tipo column stops the loop at once, which leaves the combo empty and makes
        // Filtro keep the class '*'.
        for (int i = 0; tipo >= 0 && i < m->DSEmpClasesSis->rowCount(); ++i)
            cxLkpCboBxClaseEmpresa->addItem(
                m->DSEmpClasesSis->index(i, nombre).data(Qt::EditRole).toString(),
                m->DSEmpClasesSis->index(i, tipo).data(Qt::EditRole).toString());
    }
}

void TFrmComprobantesListadosFiltrarPor::LlenarPuntosDeVenta()
{
    llenarPuntosDeVenta(cxChkCboBxPtoVta);
}

// Reads the form without changing it. A company box checked with nothing picked gives the same
// default record as an unchecked one.
TFiltroRptComprobantes TFrmComprobantesListadosFiltrarPor::Filtro() const
{
    TFiltroRptComprobantes f;
    if (cxChkBxPorEmpresa->isChecked())
        f.Empresa = E;
    if (cxChkBxPorVendedor->isChecked())
        f.Vendedor = V;
    if (cxChkBxPorTransporte->isChecked())
        f.Transporte = T;
    if (cxChkBxPorPtoVta->isChecked() && cxChkCboBxPtoVta->count() > 0)
        f.IdsPtoVtaIN = idsMarcados(cxChkCboBxPtoVta);
    // A checked list takes its current row even when the user never opened it.
    if (cxChkBxPorProv->isChecked() && cxLkpCboBxProvincia->currentIndex() >= 0)
        f.CodProvincia = qint16(cxLkpCboBxProvincia->currentData().toInt());
    // The record has room for one character: a Tipo such as "V" gives 'V', and an empty one keeps
    // the default '*', since at(0) needs at least one character.
    if (cxChkBxPorClaseEmpresa->isChecked() && cxLkpCboBxClaseEmpresa->currentIndex() >= 0) {
        const QString tipo = cxLkpCboBxClaseEmpresa->currentData().toString();
        if (!tipo.isEmpty())
            f.ClaseEmpresa = tipo.at(0);
    }
    return f;
}

TModalResult PedirFiltroComprobantes(TFiltroRptComprobantes &filtro)
{
    // Declared ahead of the dialog so that it is destroyed after it and covers the dialog's whole
    // life.
    TEnterComoTabGuard enterComoTab(true);
    // Reset before the dialog runs, so the caller gets defaults even if no form is left to read
    // afterwards. The filter is filled after Cancel too: callers must look at the returned value
    // to tell the answers apart.
    filtro = TFiltroRptComprobantes();
    TDialogoTemporal<TFrmComprobantesListadosFiltrarPor> f(PropietarioDialogo());
    const TModalResult r = f.Ejecutar();
    if (f.get())
        filtro = f->Filtro();
    return r;
}

// ---- Movements to include -----------------------------------------------------------------

TMovimientosAIncluir::TMovimientosAIncluir(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Movimientos a Incluir"), true)
{
    setObjectName(QStringLiteral("MovimientosAIncluir"));
    CrearCasillas(this,
        { { cxChkBxVendidos, "cxChkBxVendidos", QStringLiteral("&Vendidos") },
            { cxChkBxComprados, "cxChkBxComprados", QStringLiteral("&Comprados") },
            { cxChkBxRemitidos, "cxChkBxRemitidos", QStringLiteral("&Remitidos") },
            { cxChkBxPresupuestados, "cxChkBxPresupuestados",
                QStringLiteral("&Presupuestados") } });
    PnlPtosVtas = CrearControl<QWidget>(this, "PnlPtosVtas");
    cxChkCboBxPtoVta = listaPuntosDeVenta(PnlPtosVtas);
    cxChkBxTodosPtosVtas = CrearControl<QCheckBox>(
        PnlPtosVtas, "cxChkBxTodosPtosVtas", QStringLiteral("Todos los Puntos de Ventas"));
    // Checked before the toggled connection is made further down, so that slot does not run; the
    // list is already disabled and empty as created.
    cxChkBxTodosPtosVtas->setChecked(true);
    DisponerFilas(PnlPtosVtas,
        { { "Puntos de Ventas :", cxChkCboBxPtoVta }, TFilaForm::Ancho(cxChkBxTodosPtosVtas) });
    PnlPtosVtas->setVisible(false);

    auto *raiz = new QVBoxLayout(this);
    for (QCheckBox *c :
        { cxChkBxVendidos, cxChkBxComprados, cxChkBxRemitidos, cxChkBxPresupuestados })
        raiz->addWidget(c);
    raiz->addWidget(PnlPtosVtas);
    raiz->addStretch(1);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setEnabled(false);
    setEnterAcepta(true);

    // Connected to clicked, not toggled: setChecked from code would not run Actualizar, so the
    // enabled states and the height would not follow it.
    for (QCheckBox *c :
        { cxChkBxVendidos, cxChkBxComprados, cxChkBxRemitidos, cxChkBxPresupuestados })
        connect(c, &QCheckBox::clicked, this, [this, c] { Actualizar(c); });
    connect(cxChkBxTodosPtosVtas, &QCheckBox::toggled, this, [this](bool todos) {
        cxChkCboBxPtoVta->setEnabled(!todos);
        cxChkCboBxPtoVta->clear();
        if (!todos)
            llenarPuntosDeVenta(cxChkCboBxPtoVta);
    });
    resize(320, HeightOri);
}

// Adjusts the form to the box just clicked. Purchases take no points of sale, so checking them
// disables the three other boxes and hides the panel, while checking one of those disables
// purchases and opens the panel.
void TMovimientosAIncluir::Actualizar(QCheckBox *origen)
{
    if (origen == cxChkBxComprados) {
        const bool si = origen->isChecked();
        for (QCheckBox *c : { cxChkBxVendidos, cxChkBxRemitidos, cxChkBxPresupuestados })
            c->setEnabled(!si);
        if (si)
            PnlPtosVtas->setVisible(false);
        resize(width(), HeightOri);
    } else {
        const bool si = origen->isChecked();
        cxChkBxComprados->setEnabled(!si);
        PnlPtosVtas->setVisible(si);
        // Makes room for the panel: with HeightOri at 200 the form becomes 277 high, and 200 again
        // when the panel closes. The width the user set is kept.
        resize(width(), si ? HeightOri + 77 : HeightOri);
    }
    BtnAceptar->setEnabled(cxChkBxVendidos->isChecked() || cxChkBxComprados->isChecked()
        || cxChkBxRemitidos->isChecked() || cxChkBxPresupuestados->isChecked());
}

bool TMovimientosAIncluir::Validar()
{
    // Enter and F2 accept only while a kind is checked, as the button.
    return BtnAceptar->isEnabled();
}

// Builds the three texts from the boxes in a fixed order. Sold and delivered give the title
// "Vendidos+Remit" and the types of TiposVentas followed by those of TiposRemitos; delivered and
// quoted give "Remitidos+Presu"; quoted alone gives "Presupuestados".
void TMovimientosAIncluir::Salidas(QString &tipos, QString &titulo, QString &ptosVta) const
{
    tipos.clear();
    titulo.clear();
    ptosVta.clear();
    if (cxChkBxVendidos->isChecked()) {
        tipos = ConjuntoATexto(TiposVentas);
        titulo = QStringLiteral("Vendidos");
    }
    if (cxChkBxComprados->isChecked()) {
        // Assigned, not appended: the purchase types replace whatever sold movements left in the
        // text.
        tipos = ConjuntoATexto(TiposCompras);
        titulo = QStringLiteral("Comprados");
        ptosVta.clear();
    }
    // A non-empty type list tells that an earlier kind was written, so a comma and the short
    // suffix are added; otherwise this kind starts the list with its full title.
    auto agregar
        = [&](const SetOfTipoComprobante &conj, const QString &sufijo, const QString &solo) {
              if (!tipos.isEmpty()) {
                  tipos += u',' + ConjuntoATexto(conj);
                  titulo += sufijo;
              } else {
                  tipos = ConjuntoATexto(conj);
                  titulo = solo;
              }
          };
    if (cxChkBxRemitidos->isChecked())
        agregar(TiposRemitos, QStringLiteral("+Remit"), QStringLiteral("Remitidos"));
    if (cxChkBxPresupuestados->isChecked())
        agregar(
            TiposPedidosPresupuestos, QStringLiteral("+Presu"), QStringLiteral("Presupuestados"));
    if (!cxChkBxComprados->isChecked() && !cxChkBxTodosPtosVtas->isChecked()
        && cxChkCboBxPtoVta->count() > 0)
        ptosVta = idsMarcados(cxChkCboBxPtoVta);
}

TModalResult PedirMovimientosAIncluir(QString &tipos, QString &titulo, QString &ptosVta)
{
    tipos.clear();
    titulo.clear();
    ptosVta.clear();
    TDialogoTemporal<TMovimientosAIncluir> f(PropietarioDialogo());
    const TModalResult r = f.Ejecutar();
    // Cancel, or a form no longer there, leaves the three outputs empty as cleared above.
    if (aceptado(r) && f.get())
        f->Salidas(tipos, titulo, ptosVta);
    return r;
}
