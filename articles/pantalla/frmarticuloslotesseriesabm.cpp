/*
 * One dialog serves two jobs on an article's lots and serial numbers: entering new ones, or
 * picking among existing ones. Both grids are filled by SQL from the tables of m_trabajo, and
 * additions and deletions go through m_trabajo before the grids are read again. The current lot
 * row decides which serials are listed, so lots are loaded first and serials after them. In entry
 * mode the enabled state of BtnGuardar marks unsaved changes and closeEvent relies on it. Picking
 * leaves its outcome in Resultado, IdsLotes and IdsSeries, which MostrarLotesSeries reads once
 * exec() returns.
 */
#include "articles/pantalla/frmarticuloslotesseriesabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/botonaccion.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

// Every control is created in both modes, and those that don't apply are hidden afterwards, so the
// other methods can use any pointer without checking the mode. The article must be loaded before
// the visibility block, which reads A.UsaLotes and A.UsaSeries. The working copy is loaded last,
// once the grids exist, and callers can therefore inspect the rows before exec().
TFrmArticulosLotesSeriesABM::TFrmArticulosLotesSeriesABM(qint64 idArticulo, qint64 idEmpProv,
    int unidades, QWidget *owner, bool modoAlta, const QList<int> &estados, bool permiteABM)
    : QDialog(owner)
    , ModoAlta(modoAlta)
    , PermiteABM(permiteABM)
    , Unidades(unidades)
    , m_trabajo(idArticulo, idEmpProv, estados)
{
    auto *raiz = AbrirDialogo(
        this, "FrmArticulosLotesSeriesABM", QStringLiteral("Módulo de Lotes y Series"));
    CargarArticulo(ArtOrdXId, idArticulo, A);
    auto *art
        = new QLineEdit(QStringLiteral("%1 - %2").arg(A.Codigo.trimmed(), A.Descripcion), this);
    art->setReadOnly(true);
    raiz->addWidget(art);

    auto *entrada = new QHBoxLayout;
    auto *grpLote = new QGroupBox(QStringLiteral("Alta de Lote"), this);
    GrpLote = grpLote;
    auto *loteL = new QFormLayout(grpLote);
    EdLote = MayusculasAlEditar(new QLineEdit(grpLote));
    EdLote->setMaxLength(60);
    EdVence = new QDateEdit(QDate::currentDate().addYears(1), grpLote);
    EdVence->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdVence->setCalendarPopup(true);
    EdUnidades = new QSpinBox(grpLote);
    EdUnidades->setRange(1, 99999999);
    // A caller may pass 0 units. The box starts at 1 in that case, the lowest value its range
    // accepts.
    EdUnidades->setValue(std::max(1, unidades));
    loteL->addRow(QStringLiteral("Lote :"), EdLote);
    loteL->addRow(QStringLiteral("Vence :"), EdVence);
    loteL->addRow(QStringLiteral("Unidades :"), EdUnidades);
    BtnAgregarLote = CrearBotonAccion(
        this, QStringLiteral("Agregar Lote"), &TFrmArticulosLotesSeriesABM::AgregarLote);
    loteL->addRow(BtnAgregarLote);
    entrada->addWidget(grpLote);

    auto *grpSerie = new QGroupBox(QStringLiteral("Alta de Serie"), this);
    GrpSerie = grpSerie;
    auto *serieL = new QFormLayout(grpSerie);
    EdPrefijo = new QLineEdit(grpSerie);
    RbRango = new QRadioButton(QStringLiteral("Rango"), grpSerie);
    RbIndividual = new QRadioButton(QStringLiteral("Individual"), grpSerie);
    RbRango->setChecked(true);
    auto *modo = new QHBoxLayout;
    modo->addWidget(RbRango);
    modo->addWidget(RbIndividual);
    EdNroInicial = new QSpinBox(grpSerie);
    EdNroInicial->setRange(1, 99999999);
    EdNroFinal = new QSpinBox(grpSerie);
    // The largest sum the lambda below can produce is 99999999 + 99999999 - 1 = 199999997, which
    // fits this range, so the spin box doesn't clamp it.
    EdNroFinal->setRange(1, 199999998);
    EdNroFinal->setReadOnly(true);
    EdNumero = new QLineEdit(grpSerie);
    // The last number follows from the first one and the units: first 100 with 5 units gives 104,
    // since both ends count. The units box sits in the lot group but also sets how many serials a
    // range has, even when that group is hidden because the article uses no lots.
    const auto ultimo
        = [this] { EdNroFinal->setValue(EdNroInicial->value() + EdUnidades->value() - 1); };
    connect(EdNroInicial, &QSpinBox::valueChanged, this, ultimo);
    connect(EdUnidades, &QSpinBox::valueChanged, this, ultimo);
    // The starting values were set before the signals were connected, so the first result has to
    // be computed by hand.
    ultimo();
    serieL->addRow(QStringLiteral("Prefijo :"), EdPrefijo);
    serieL->addRow(modo);
    serieL->addRow(QStringLiteral("Nro. Inicial :"), EdNroInicial);
    serieL->addRow(QStringLiteral("Nro. Final :"), EdNroFinal);
    serieL->addRow(QStringLiteral("Número :"), EdNumero);
    BtnGenerarSeries = CrearBotonAccion(
        this, QStringLiteral("Generar Series"), &TFrmArticulosLotesSeriesABM::GenerarSeries);
    serieL->addRow(BtnGenerarSeries);
    entrada->addWidget(grpSerie);
    raiz->addLayout(entrada);

    auto *grillas = new QHBoxLayout;
    auto *colLotes = new QVBoxLayout;
    GrdLotes = CrearGrillaLectura(
        { QStringLiteral("Id"), QStringLiteral("Lote"), QStringLiteral("Vence"),
            QStringLiteral("Unidades"), QStringLiteral("Estado"), QStringLiteral("Disp") },
        this);
    GrdLotes->setColumnHidden(0, true);
    // Moving to another lot reloads the serial list, which CargarSeries filters by the current lot
    // row.
    connect(GrdLotes, &QTableWidget::itemSelectionChanged, this,
        &TFrmArticulosLotesSeriesABM::CargarSeries);
    BtnEliminaLote = CrearBotonAccion(this, QStringLiteral("&Elimina"), [this] {
        const int f = GrdLotes->currentRow();
        if (f < 0
            || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Lote %1 ?")
                                    .arg(GrdLotes->item(f, 1)->text())))
            return;
        // The deletion is made in the working copy. Refrescar then reads both grids again, because
        // the serials shown depend on which lot row is current afterwards.
        m_trabajo.EliminarLote(IdLoteActual());
        BtnGuardar->setEnabled(true);
        Refrescar();
    });
    colLotes->addWidget(GrdLotes);
    colLotes->addWidget(BtnEliminaLote);
    auto *colSeries = new QVBoxLayout;
    GrdSeries = CrearGrillaLectura(
        { QStringLiteral("Lote"), QStringLiteral("Nro. Serie"), QStringLiteral("Estado"),
            QStringLiteral("Disp"), QStringLiteral("Id") },
        this);
    GrdSeries->setColumnHidden(4, true);
    BtnEliminaSerie = CrearBotonAccion(this, QStringLiteral("E&limina"), [this] {
        const int f = GrdSeries->currentRow();
        if (f < 0)
            return;
        const QString nro = GrdSeries->item(f, 1)->text();
        if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar la Serie %1 ?").arg(nro)))
            return;
        // A serial is identified by its lot and its number, with 0 as the lot when the article
        // uses none. The lot comes from the current row of the lot grid, the same id CargarSeries
        // filtered the list by.
        m_trabajo.EliminarSerie(A.UsaLotes ? IdLoteActual() : 0, nro);
        BtnGuardar->setEnabled(true);
        CargarSeries();
    });
    colSeries->addWidget(GrdSeries);
    colSeries->addWidget(BtnEliminaSerie);
    ChkSeleccionarTodos = new QCheckBox(QStringLiteral("Seleccionar todos"), this);
    // The clicked signal comes from user action and not from setChecked, so ControlarSeleccion can
    // untick the box without running this handler. Selecting everything still passes through the
    // limit check there, which may clear it all again.
    connect(ChkSeleccionarTodos, &QCheckBox::clicked, this, [this](bool todos) {
        if (todos)
            GrdSeries->selectAll();
        else
            GrdSeries->clearSelection();
    });
    colSeries->addWidget(ChkSeleccionarTodos);
    grillas->addLayout(colLotes);
    grillas->addLayout(colSeries);
    raiz->addLayout(grillas, 1);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    // The button stays enabled when saving fails, so the changes still count as pending. The grids
    // are read again in either case.
    BtnGuardar = CrearBotonAccion(this, QStringLiteral("&Guardar"), [this] {
        if (m_trabajo.Guardar())
            BtnGuardar->setEnabled(false);
        Refrescar();
    });
    BtnSalir = CrearBotonAccion(this, QStringLiteral("Salir"), &QDialog::close);
    BtnABM = CrearBotonAccion(this, QStringLiteral("&ABM"), [this] {
        // A second instance in entry mode adds the rows. The picking list reloads its working copy
        // when that call returns 1, and otherwise stays as it is.
        if (AltaLotesSeries(A.IdArticulo, m_trabajo.idEmpProv(), Unidades) == 1) {
            m_trabajo.Cargar();
            Refrescar();
        }
    });
    BtnAceptar = CrearBotonAccion(
        this, QStringLiteral("&Aceptar [F2]"), &TFrmArticulosLotesSeriesABM::Aceptar);
    BtnCancelar = CrearBotonAccion(this, QStringLiteral("&Cancelar"), [this] {
        Resultado = QMessageBox::Cancel;
        close();
    });
    for (auto *b : { BtnABM, BtnAceptar, BtnCancelar, BtnGuardar, BtnSalir })
        pie->addWidget(b);
    raiz->addLayout(pie);

    // Two conditions combine here: the mode decides whether entry or picking controls appear, and
    // the article decides whether lots, serials or both do. An article with serials alone, for
    // example, shows no lot grid in either mode.
    GrpLote->setVisible(ModoAlta && A.UsaLotes);
    GrdLotes->setVisible(A.UsaLotes);
    BtnEliminaLote->setVisible(ModoAlta && A.UsaLotes);
    GrpSerie->setVisible(ModoAlta && A.UsaSeries);
    GrdSeries->setVisible(A.UsaSeries);
    BtnEliminaSerie->setVisible(ModoAlta && A.UsaSeries);
    for (QWidget *w : std::initializer_list<QWidget *> { BtnGuardar, BtnSalir })
        w->setVisible(ModoAlta);
    for (QWidget *w : std::initializer_list<QWidget *> { BtnAceptar, BtnCancelar })
        w->setVisible(!ModoAlta);
    ChkSeleccionarTodos->setVisible(!ModoAlta && A.UsaSeries);
    BtnABM->setVisible(!ModoAlta && PermiteABM);
    GrdLotes->setColumnHidden(5, ModoAlta);
    GrdSeries->setColumnHidden(3, ModoAlta);
    if (!ModoAlta) {
        // Several rows can be chosen in picking mode alone. The unit limit is connected there too,
        // so it doesn't interfere with the selection during entry.
        for (auto *g : { GrdLotes, GrdSeries })
            g->setSelectionMode(QAbstractItemView::MultiSelection);
        connect(GrdSeries, &QTableWidget::itemSelectionChanged, this,
            &TFrmArticulosLotesSeriesABM::ControlarSeleccion);
    }
    // A disabled button means nothing is pending. Additions and deletions enable it and a
    // successful save disables it, so any new operation that alters the working copy must enable
    // it as well.
    BtnGuardar->setEnabled(false);
    m_trabajo.Cargar();
    Refrescar();
    resize(ModoAlta ? 720 : 900, 480);
}

// The id comes from hidden column 0 of the current row, which is not necessarily a selected row.
// It returns 0 when there is no current row, and callers take that as no lot.
qint64 TFrmArticulosLotesSeriesABM::IdLoteActual() const
{
    const int f = GrdLotes->currentRow();
    return f < 0 ? 0 : GrdLotes->item(f, 0)->text().toLongLong();
}

// Reloads the lots and then the serials. Rows in state 22 stay in the working table but are not
// listed, and a row in state 33 shows SI in the last column. The column order matters to other
// methods: the id is read from column 0 and the lot name from column 1.
void TFrmArticulosLotesSeriesABM::Refrescar()
{
    LlenarGrillaLectura(GrdLotes,
        { QStringLiteral("SELECT Id_LoteTMP, Lote, DATE_FORMAT(FechaVto, '%d/%m/%y'), Unidades,"),
            QStringLiteral("  GetNombreEstado(Estado), IF(Estado = 33, 'SI', 'NO')"),
            QStringLiteral("FROM %1 WHERE NOT(Estado = 22) ORDER BY Id_LoteTMP")
                .arg(m_trabajo.tablaLotes()) },
        6);
    if (!ModoAlta) {
        // Nothing chosen until the user picks; the current row still drives the serial list.
        const QSignalBlocker bloqueo(GrdLotes);
        GrdLotes->clearSelection();
    }
    // Called directly because clearing the selection under the blocker sends no signal that would
    // reload the serials.
    CargarSeries();
}

void TFrmArticulosLotesSeriesABM::CargarSeries()
{
    QStringList sql { QStringLiteral(
                          "SELECT COALESCE(Lote, ''), NroSerie, GetNombreEstado(Estado),"),
        QStringLiteral("  IF(Estado = 33, 'SI', 'NO'), Id_LoteSerie FROM %1")
            .arg(m_trabajo.tablaSeries()),
        QStringLiteral("WHERE NOT(Estado = 22)") };
    const qint64 lote = IdLoteActual();
    // Without a current lot, or for an article without lots, no lot condition is added and the
    // serials of the whole working table are listed.
    if (A.UsaLotes && lote != 0)
        sql << QStringLiteral("AND(Id_LoteTMP = %1)").arg(lote);
    sql << QStringLiteral("ORDER BY Lote, NroSerie");
    // Refilling the grid changes its selection. Blocking its signals keeps ControlarSeleccion from
    // reacting to rows the user didn't touch. In picking mode the serials chosen earlier do not
    // survive a reload.
    const QSignalBlocker bloqueo(GrdSeries);
    LlenarGrillaLectura(GrdSeries, sql, 5);
    if (!ModoAlta)
        GrdSeries->clearSelection();
}

namespace {

// The ids in the column of the grid's selected rows, in row order.
QStringList idsSeleccionados(const QTableWidget *g, int columna)
{
    QList<int> filas;
    for (const QModelIndex &i : g->selectionModel()->selectedRows())
        filas << i.row();
    std::sort(filas.begin(), filas.end());
    QStringList r;
    for (int f : filas)
        r << g->item(f, columna)->text();
    return r;
}

// Appends to a list that may already hold ids, with one comma between the parts: "4,7" plus 9 and
// 12 gives "4,7,9,12", and "4,7," gives the same. With no ids the list is left untouched, so no
// stray comma appears.
void agregarIds(QString &lista, const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    if (!lista.isEmpty() && !lista.endsWith(u','))
        lista += u',';
    lista += ids.join(u',');
}

} // namespace

// Keeps the number of chosen serials within Unidades. Going over drops the whole selection and not
// just the last row: with a limit of 3, choosing a fourth serial leaves none chosen.
void TFrmArticulosLotesSeriesABM::ControlarSeleccion()
{
    if (GrdSeries->selectionModel()->selectedRows().size() <= Unidades)
        return;
    MsjInformacion(
        QStringLiteral("Ha superado la cantidad de %1 unidades a seleccionar.").arg(Unidades));
    // Clearing the selection would otherwise raise itemSelectionChanged and call this method again
    // from inside itself.
    const QSignalBlocker bloqueo(GrdSeries);
    GrdSeries->clearSelection();
    ChkSeleccionarTodos->setChecked(false);
}

void TFrmArticulosLotesSeriesABM::Aceptar()
{
    if (ModoAlta)
        return;
    const QStringList lotes = idsSeleccionados(GrdLotes, 0);
    const QStringList series = idsSeleccionados(GrdSeries, 4);
    // A choice is demanded only when there is something to choose from. With an empty grid the
    // dialog can be accepted and the matching id list stays empty.
    if (A.UsaLotes && GrdLotes->rowCount() > 0 && lotes.isEmpty()) {
        MsjError(QStringLiteral("Debe seleccionar al menos un Lote"));
        GrdLotes->setFocus();
        return;
    }
    if (A.UsaSeries && GrdSeries->rowCount() > 0 && series.isEmpty()) {
        MsjError(QStringLiteral("Debe seleccionar al menos un Nro.Serie"));
        GrdSeries->setFocus();
        return;
    }
    IdsLotes = lotes.join(u',');
    IdsSeries = series.join(u',');
    // Callers look at Resultado and ignore what exec() returns, so it has to be set before the
    // dialog closes.
    Resultado = QMessageBox::Ok;
    accept();
}

// An id of 0 from the working copy means no lot was added. The method then stops without marking
// changes, and the typed values remain in the boxes.
void TFrmArticulosLotesSeriesABM::AgregarLote()
{
    const qint64 id = m_trabajo.AgregarLote(EdLote->text(), EdVence->date(), EdUnidades->value());
    if (id == 0)
        return;
    BtnGuardar->setEnabled(true);
    Refrescar();
    // Selecting the new row makes it the current lot, which reloads the serial list for it and
    // makes it the default target of GenerarSeries.
    for (int f = 0; f < GrdLotes->rowCount(); ++f)
        if (GrdLotes->item(f, 0)->text().toLongLong() == id)
            GrdLotes->selectRow(f);
}

// Adds a numbered range or a single serial to the working copy. For an article with lots at least
// one lot must exist first; for one without lots the serials are stored under lot 0.
void TFrmArticulosLotesSeriesABM::GenerarSeries()
{
    qint64 lote = 0;
    if (A.UsaLotes) {
        if (m_trabajo.CantidadLotes() == 0) {
            MsjError(QStringLiteral("Debe asignar un Lote, antes de generar las Series"));
            return;
        }
        // The lot named in the edit box takes precedence over the grid. If the box holds "L1" and
        // the current row is "L2", the serials go to L1 as long as that lot exists; otherwise they
        // go to L2.
        lote = m_trabajo.IdLoteTmpXNombre(EdLote->text());
        if (lote == 0)
            lote = IdLoteActual();
    }
    // The range is passed as first number and count. EdNroFinal is just a display of the result
    // and is not read here. A refused single serial returns early, so nothing is marked as
    // changed.
    if (RbRango->isChecked())
        m_trabajo.GenerarSeriesRango(
            lote, EdPrefijo->text(), EdNroInicial->value(), EdUnidades->value());
    else if (!m_trabajo.AgregarSerie(lote, EdPrefijo->text(), EdNumero->text()))
        return;
    BtnGuardar->setEnabled(true);
    CargarSeries();
}

// With nothing pending the dialog closes and Resultado keeps its value. Otherwise the user is
// asked: Cancel ignores the event and keeps the dialog open, Yes turns Resultado into Ok, and any
// other answer turns it into Cancel.
void TFrmArticulosLotesSeriesABM::closeEvent(QCloseEvent *ev)
{
    if (BtnGuardar->isEnabled()) {
        const int r
            = GuardarAlCerrar(windowTitle(), QStringLiteral("Desea guardar los cambios hechos?"),
                [this] { return m_trabajo.Guardar(); });
        if (r == QMessageBox::Cancel) {
            ev->ignore();
            return;
        }
        Resultado = r == QMessageBox::Yes ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    QDialog::closeEvent(ev);
}

void TFrmArticulosLotesSeriesABM::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F2 && !ModoAlta) {
        Aceptar();
        return;
    }
    // Escape goes through close() so that closeEvent can ask about pending changes. An answer of
    // Yes there replaces the Cancel set here.
    if (ev->key() == Qt::Key_Escape) {
        Resultado = QMessageBox::Cancel;
        close();
        return;
    }
    QDialog::keyPressEvent(ev);
}

int AltaLotesSeries(qint64 idArticulo, qint64 idEmpProv, double unidades)
{
    TRArticulo a;
    if (!CargarArticulo(ArtOrdXId, idArticulo, a) || (!a.UsaLotes && !a.UsaSeries))
        return 0;
    // The fraction is cut off, so 2.7 units become 2. A value below 1 becomes 0, and the units box
    // then starts at 1.
    TFrmArticulosLotesSeriesABM f(idArticulo, idEmpProv, int(unidades));
    f.exec();
    return f.Resultado == QMessageBox::Ok ? 1 : 2;
}

int MostrarLotesSeries(qint64 idArticulo, qint64 idEmpProv, const QList<int> &estados, int unidades,
    bool permiteABM, QString &idsLotes, QString &idsSeries)
{
    TRArticulo a;
    if (!CargarArticulo(ArtOrdXId, idArticulo, a) || (!a.UsaLotes && !a.UsaSeries))
        return 0;
    TFrmArticulosLotesSeriesABM f(
        idArticulo, idEmpProv, unidades, PropietarioDialogo(), false, estados, permiteABM);
    // The constructor has already loaded the rows, so they can be counted before the dialog is
    // shown. When entry is allowed the empty dialog still opens, because rows can be added from
    // it.
    if (f.GrdLotes->rowCount() == 0 && f.Trabajo().CantidadSeries() == 0 && !permiteABM) {
        MsjInformacion(QStringLiteral("El artículo no posee lotes ni series."));
        return 0;
    }
    f.exec();
    if (f.Resultado != QMessageBox::Ok)
        return 2;
    // Splitting an empty string without SkipEmptyParts would give one empty id, and the caller's
    // list would gain a trailing comma.
    agregarIds(idsLotes, f.IdsLotes.split(u',', Qt::SkipEmptyParts));
    agregarIds(idsSeries, f.IdsSeries.split(u',', Qt::SkipEmptyParts));
    return 1;
}
