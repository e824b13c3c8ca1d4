/*
 * Lists vehicles by article, state and one search text, and lets the user mark, add or edit them.
 * MostrarVehiculos sets the filters, hides the controls the caller has already decided, runs the
 * first Listar and returns the marked ids. Every filter change, addition or edit goes through
 * Listar again, which rebuilds the grid from IdArt, SoEstados, WhereIdIN and the chosen search
 * field. The ids needed later are kept in the grid itself, so the other methods work from its rows
 * without a new query.
 */
#include "articles/pantalla/frmvehiculosmuestra.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmvehiculosabm.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmmemodlg.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tablalectura.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Grid columns: the hidden ones first.
enum Col {
    // The order is shared with kCampos and with the header texts given to the grid; a column added
    // or moved here has to change in all three. ColCount must stay last, as it gives the size.
    ColId,
    ColModelo,
    ColPatente,
    ColArticulo,
    ColColor,
    ColChasis,
    ColMotor,
    ColIngreso,
    ColEgreso,
    ColTransferido,
    ColEstado,
    ColCount
};
// Query field shown in each column, indexed by Col.
const char *const kCampos[ColCount] = { "Id_Vehiculo", "Modelo", "Patente", "CodArticulo", "Color",
    "NroChasis", "NroMotor", "CompIngreso", "CompEgreso", "TransferidoA", "EstadoStr" };
// Voucher ids and holder kept on the row's first cell.
constexpr int kRolIn = Qt::UserRole + 1;
constexpr int kRolOut = Qt::UserRole + 2;
constexpr int kRolEmp = Qt::UserRole + 3;

} // namespace

TFrmVehiculosMuestra::TFrmVehiculosMuestra(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmVehiculosMuestra", QStringLiteral("Muestra de Vehiculos"));
    auto *filtros = new QWidget(this);
    EdMotor = new QLineEdit(filtros);
    EdChasis = new QLineEdit(filtros);
    EdPatente = new QLineEdit(filtros);
    EdTitular = new QLineEdit(filtros);
    const TFilaForm articulo
        = FilaFiltroArticulo("Artículo :", filtros, EdArticulo, BtnArticulo, BtnLimpiarArticulo);
    CboEstado = new QComboBox(filtros);
    // The position of each text selects an entry of the estados table in the handler below.
    CboEstado->addItems({ QStringLiteral("Todos"), QStringLiteral("No Asignados"),
        QStringLiteral("Disponibles"), QStringLiteral("Transferidos") });
    QGridLayout *rejilla = DisponerFilas(filtros,
        { { "Motor :", EdMotor }, { "Chasis :", EdChasis }, { "Patente :", EdPatente },
            { "Titular :", EdTitular }, articulo, { "Estado :", CboEstado } },
        2);
    ChkTodos = new QCheckBox(QStringLiteral("Seleccionar todos [F10]"), filtros);
    rejilla->addWidget(ChkTodos, 3, 3);
    rejilla->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(filtros);
    EdPatente->setValidator(nullptr);
    MayusculasAlEditar(EdPatente);
    const std::pair<QLineEdit *, TBusquedaVehiculo> campos[]
        = { { EdMotor, TBusquedaVehiculo::Motor }, { EdChasis, TBusquedaVehiculo::Chasis },
              { EdPatente, TBusquedaVehiculo::Patente },
              { EdTitular, TBusquedaVehiculo::Titular } };
    // Enter in a field searches by that field alone; texts left in the other three are ignored.
    // The lambda keeps its own campo, because the array ends with the constructor.
    for (const auto &[e, campo] : campos)
        connect(e, &QLineEdit::returnPressed, this, [this, campo = campo] { Listar(campo); });
    // Connected after the items are added, so filling the combo does not call Listar before the
    // grid exists.
    connect(CboEstado, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const SetOfByte estados[] = { {}, { EstadoVehiculoNoAsignado },
            { EstadoVehiculoDisponible }, { EstadoVehiculoTransferido } };
        SoEstados = estados[std::clamp(i, 0, 3)];
        Listar();
    });
    connect(ChkTodos, &QCheckBox::clicked, this, [this](bool todos) {
        todos ? Grilla->selectAll() : Grilla->clearSelection();
        Grilla->setFocus();
    });
    connect(BtnArticulo, &QPushButton::clicked, this, [this] {
        TRArticulo a;
        // Leaving the article list without OK keeps the current filter.
        if (MostrarArticulos(ArtOrdXDescripcion, 2, QString(), {}, true, true, true, a)
            != QMessageBox::Ok)
            return;
        // IdArt is what filters; EdArticulo only displays it, so the two have to change together.
        IdArt = a.IdArticulo;
        MostrarArticulo();
        Listar();
    });
    connect(BtnLimpiarArticulo, &QPushButton::clicked, this, [this] {
        IdArt = 0;
        EdArticulo->clear();
        Listar();
    });

    Grilla = CrearTablaLectura(this, "GrdVehiculos",
        { QStringLiteral("Id"), QStringLiteral("Modelo"), QStringLiteral("Patente"),
            QStringLiteral("Articulo"), QStringLiteral("Color"), QStringLiteral("Chasis"),
            QStringLiteral("Motor"), QStringLiteral("Ingreso"), QStringLiteral("Egreso"),
            QStringLiteral("Transferido a"), QStringLiteral("Estado") },
        QAbstractItemView::ExtendedSelection);
    // Hidden columns are still filled: IdActual and IdsSeleccionados read the vehicle id from
    // ColId.
    for (int c : { ColId, ColModelo, ColPatente })
        Grilla->setColumnHidden(c, true);
    Grilla->horizontalHeader()->setStretchLastSection(true);
    connect(Grilla, &QTableWidget::currentCellChanged, this, [this] { FilaCambiada(); });
    connect(Grilla, &QTableWidget::cellDoubleClicked, this, &TFrmVehiculosMuestra::CeldaDobleClic);
    raiz->addWidget(Grilla, 1);

    QHBoxLayout *pie = CrearFilaBotones(this,
        { { BtnAlta, "BtnAlta", QStringLiteral("Alta de Vehiculo") },
            { BtnAltaMasiva, "BtnAltaMasiva", QStringLiteral("Alta Masiva") },
            { BtnEditar, "BtnEditar", QStringLiteral("Editar Vehiculo") } });
    pie->addLayout(CrearFilaBotones(this,
        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
        true));
    ConectarClics(this,
        { { BtnAlta, &TFrmVehiculosMuestra::AltaVehiculo },
            { BtnAltaMasiva, &TFrmVehiculosMuestra::AltaMasiva },
            { BtnEditar, &TFrmVehiculosMuestra::EditarVehiculo } });
    // The selection is not read here; MostrarVehiculos collects it after the dialog has been
    // accepted.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (BtnAceptar->isEnabled())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Buttons in a QDialog are auto-default, so without this an Enter in a search field could
    // press one of them.
    for (auto *b : { BtnArticulo, BtnLimpiarArticulo })
        b->setAutoDefault(false);
    raiz->addLayout(pie);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado);
    PrepararFormArticulos(this);
    resize(900, 480);
}

void TFrmVehiculosMuestra::MostrarArticulo()
{
    QString texto;
    // Id 0 means no article filter and shows an empty text.
    if (IdArt != 0)
        GetCodYDescripcionArticulo(IdArt, texto);
    EdArticulo->setText(texto);
}

// Rebuilds the grid for the current filters plus the text of the field named by campo, and returns
// the number of rows. Any selection is lost, because all rows are created anew.
int TFrmVehiculosMuestra::Listar(TBusquedaVehiculo campo)
{
    TFiltroVehiculos f;
    f.IdArt = IdArt;
    f.Estados = SoEstados;
    f.WhereIdIN = WhereIdIN;
    f.IdVehiculo = IdVehiculo;
    // IdVehiculo serves one listing only; cleared here, it does not restrict the searches that
    // follow.
    IdVehiculo = 0;
    f.Campo = campo;
    // Picks the single edit whose text is searched; EdMotor is the fallback for a campo that is
    // not in the table.
    const QLineEdit *buscado = SegunTabla<TBusquedaVehiculo, QLineEdit *>(campo,
        { { TBusquedaVehiculo::Motor, EdMotor }, { TBusquedaVehiculo::Chasis, EdChasis },
            { TBusquedaVehiculo::Patente, EdPatente }, { TBusquedaVehiculo::Titular, EdTitular } },
        EdMotor);
    f.Texto = buscado->text();
    // Emptied before the connection is tested, so without a connection the result is an empty grid
    // rather than the old rows.
    Grilla->setRowCount(0);
    if (DtModConectado()) {
        auto q = ConsultaDtMod(SQLListaVehiculos(f));
        // The values are bound from the same f that shaped the SQL, and before the query is
        // opened.
        VincularListaVehiculos(*q, f);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const int fila = Grilla->rowCount();
            Grilla->insertRow(fila);
            for (int c = 0; c < ColCount; ++c)
                Grilla->setItem(fila, c,
                    new QTableWidgetItem(
                        q->fieldByName(QLatin1String(kCampos[c])).asString().trimmed()));
            auto *id = Grilla->item(fila, ColId);
            id->setData(kRolIn, q->fieldByName(QStringLiteral("IdCompIN")).asInteger());
            id->setData(kRolOut, q->fieldByName(QStringLiteral("IdCompOUT")).asInteger());
            id->setData(kRolEmp, q->fieldByName(QStringLiteral("IdEmpOUT")).asInteger());
        }
    }
    if (Grilla->rowCount() > 0) {
        // NoUpdate makes the first row current without selecting it. Editing has a row to work on,
        // but nothing counts as marked until the user marks it.
        Grilla->setCurrentCell(0, ColArticulo, QItemSelectionModel::NoUpdate);
        // The first listing runs before the dialog is shown, and focus is not moved then.
        if (isVisible())
            Grilla->setFocus();
    }
    // Called explicitly because the current cell may not change, as when an empty grid stays
    // empty, and the buttons must still be updated.
    FilaCambiada();
    LblEstado->setText(Grilla->rowCount() > 0
            ? QStringLiteral("Vehiculos mostrados : %1").arg(Grilla->rowCount())
            : QStringLiteral("Introduzca el vehiculo a buscar"));
    return Grilla->rowCount();
}

void TFrmVehiculosMuestra::FilaCambiada()
{
    const bool hay = Grilla->rowCount() > 0;
    // Accepting needs rows in the grid, whereas editing needs a current row with an id.
    BtnAceptar->setEnabled(hay);
    BtnEditar->setVisible(hay);
    BtnEditar->setEnabled(IdActual() != 0);
}

qint64 TFrmVehiculosMuestra::IdActual() const
{
    const int fila = Grilla->currentRow();
    // Without a current row the answer is 0, which callers read as no vehicle.
    return fila < 0 ? 0 : Grilla->item(fila, ColId)->text().toLongLong();
}

QString TFrmVehiculosMuestra::IdsSeleccionados() const
{
    QStringList ids;
    // Ids come in the order of the selection model, not necessarily that of the grid, and form a
    // list such as "12,7". With nothing selected the text is empty.
    for (const QModelIndex &i : Grilla->selectionModel()->selectedRows())
        ids << Grilla->item(i.row(), ColId)->text();
    return ids.join(u',');
}

void TFrmVehiculosMuestra::AltaVehiculo()
{
    qint64 id = 0;
    // Mode 3 creates a unit for the filtered article, or with article id 0 when no filter is set.
    // The list is read again only after a save.
    if (MostrarVehiculoABM(QStringLiteral("Nuevos datos de vehiculo"), 3, IdArt, id) == 1)
        Listar();
}

void TFrmVehiculosMuestra::EditarVehiculo()
{
    if (IdActual() == 0)
        return;
    // A local variable, since the editor takes the id by reference.
    qint64 id = IdActual();
    if (MostrarVehiculoABM(QStringLiteral("Editar datos del vehiculo"), 2, IdArt, id) != 1)
        return;
    // The rows in place: the same listing, standing again on the edited unit.
    const int fila = Grilla->currentRow();
    Listar();
    // The position is restored by row number. If the new listing is shorter than that, the first
    // row, set by Listar, stays current.
    if (fila >= 0 && fila < Grilla->rowCount())
        Grilla->setCurrentCell(fila, ColArticulo);
}

void TFrmVehiculosMuestra::AltaMasiva()
{
    QString texto;
    // A blank text is treated like a cancelled dialog.
    if (PedirNota(QStringLiteral("Alta Masiva de Vehiculos : CHASIS | MOTOR | COLOR"), false, texto)
            != QMessageBox::Ok
        || texto.trimmed().isEmpty())
        return;
    // The list is read again only if at least one vehicle was added.
    if (AltaMasivaVehiculos(IdArt, texto) > 0)
        Listar();
}

void TFrmVehiculosMuestra::CeldaDobleClic(int fila, int columna)
{
    if (fila < 0)
        return;
    const auto *id = Grilla->item(fila, ColId);
    // This column opens the holder's data and returns in any case, so it never goes on to the
    // vouchers.
    if (columna == ColTransferido) {
        const qint64 emp = id->data(kRolEmp).toLongLong();
        if (emp != 0)
            ServiciosExternosEmpresas().MostrarDatosEmpresa(emp);
        return;
    }
    // Only the Ingreso and Egreso columns lead to a voucher; other columns, and rows without one,
    // give 0 and open nothing.
    const qint64 comp = columna == ColIngreso ? id->data(kRolIn).toLongLong()
        : columna == ColEgreso                ? id->data(kRolOut).toLongLong()
                                              : 0;
    if (comp != 0)
        ServiciosExternosEmpresas().AbrirComprobante(qint32(comp));
}

void TFrmVehiculosMuestra::keyPressEvent(QKeyEvent *ev)
{
    const int filas = Grilla->rowCount();
    // Keeps the target inside the grid: with 30 rows, a page down from row 25 asks for 37 and
    // lands on 29, and a page up from row 3 asks for -9 and lands on 0. The test for rows is
    // needed because clamp requires an upper bound not below the lower one.
    const auto ir = [this, filas](int fila) {
        if (filas > 0)
            Grilla->setCurrentCell(std::clamp(fila, 0, filas - 1), ColArticulo);
    };
    // Keys outside the table go on to QDialog, which closes on Escape.
    if (!AtenderTecla(ev,
            { { Qt::Key_PageUp, [&] { ir(Grilla->currentRow() - 12); } },
                { Qt::Key_PageDown, [&] { ir(Grilla->currentRow() + 12); } },
                { Qt::Key_Home, [&] { ir(0); } }, { Qt::Key_End, [&] { ir(filas - 1); } },
                { Qt::Key_F2, [this] { BtnAceptar->click(); } },
                { Qt::Key_F10,
                    [this] {
                        ChkTodos->isChecked() ? Grilla->selectAll() : Grilla->clearSelection();
                    } },
                { { Qt::Key_Return, Qt::Key_Enter }, [this] {
                     // Enter is in the table even when the grid lacks the focus, so that an Enter
                     // used to search in a field does not also press the default button.
                     if (Grilla->hasFocus())
                         BtnAceptar->click();
                 } } }))
        QDialog::keyPressEvent(ev);
}

// whereIdIN works both ways: on entry it restricts the listing, and on acceptance it receives the
// ids of the selected rows. Returns 1 when accepted and 2 otherwise.
int MostrarVehiculos(const QString &caption, bool muestraAlta, qint64 idArt,
    const SetOfByte &soEstados, QString &whereIdIN)
{
    TFrmVehiculosMuestra f;
    // The filters must be in place before MostrarArticulo and Listar, which read them.
    f.IdArt = idArt;
    f.SoEstados = soEstados;
    f.WhereIdIN = whereIdIN;
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.BtnAlta->setVisible(muestraAlta);
    f.BtnAltaMasiva->setVisible(muestraAlta);
    // An article given by the caller is fixed, so the buttons to change or clear it are hidden.
    f.BtnArticulo->setVisible(idArt == 0);
    f.BtnLimpiarArticulo->setVisible(idArt == 0);
    // States given by the caller are fixed too; a choice in the combo would overwrite SoEstados.
    f.CboEstado->setVisible(soEstados.vacio());
    f.MostrarArticulo();
    f.Listar();
    if (f.exec() != QDialog::Accepted)
        return 2;
    const QString ids = f.IdsSeleccionados();
    // Accepting with nothing selected leaves the caller's whereIdIN unchanged and still returns 1.
    if (!ids.isEmpty())
        whereIdIN = ids;
    return 1;
}
