/*
 * Keeps a read-only grid and a group of edit controls in step with one table, whose rows are
 * identified by Id_Fila. Refrescar fills the grid and MostrarFila copies the selected row into the
 * linked controls and the fixed values. Typing starts an edit through AlTipear, and Grabar turns
 * it into an INSERT or an UPDATE and then reloads the grid. Two flags steer this: m_cargando marks
 * changes made by the code itself so they do not count as typing, and m_editando marks a pending
 * edit, whose m_idEditando is 0 for a new row.
 */
#include "accounts/pantalla/paginamedio.h"

#include "foundation/dtmod.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/importe.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/editimporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A null shows as a blank cell, even for amounts and booleans, whereas valorCampo turns a null
// amount or date into zero for the controls.
QString textoGrilla(const platform::Field &f, TPaginaMedio::TTipo tipo)
{
    if (f.isNull())
        return {};
    switch (tipo) {
    case TPaginaMedio::TTipo::Importe:
        return TEditImporte::TextoAgrupado(TImporte::DesdeTexto(f.asDecimal()));
    case TPaginaMedio::TTipo::Fecha:
        return f.asDate().toString(QStringLiteral("dd/MM/yy"));
    case TPaginaMedio::TTipo::Logico:
        return f.asBoolean() ? QStringLiteral("Si") : QStringLiteral("No");
    default:
        return f.asString();
    }
}

// Gives the form that EscribirControl expects and enlazarValor can bind again: amounts travel as
// decimal text and dates as a number.
QVariant valorCampo(const platform::Field &f, TPaginaMedio::TTipo tipo)
{
    switch (tipo) {
    case TPaginaMedio::TTipo::Importe:
        return f.isNull() ? QStringLiteral("0") : f.asDecimal();
    case TPaginaMedio::TTipo::Fecha:
        return f.isNull() ? 0.0 : QDateAFecha(f.asDate());
    case TPaginaMedio::TTipo::Entero:
        return f.asInteger();
    case TPaginaMedio::TTipo::Logico:
        return f.asBoolean();
    default:
        return f.asString();
    }
}

void enlazarValor(platform::Param &p, const QVariant &v, TPaginaMedio::TTipo tipo)
{
    switch (tipo) {
    case TPaginaMedio::TTipo::Importe: {
        // Text that does not parse as an amount is bound as zero, not as null.
        const auto i = TImporte::Parse(v.toString());
        ImporteParam(p, i.value_or(TImporte()));
        break;
    }
    case TPaginaMedio::TTipo::Fecha:
        FechaParam(p, v.toDouble());
        break;
    case TPaginaMedio::TTipo::Entero:
        // A combo box with nothing selected yields a null value, which must reach the column as
        // NULL and not as 0.
        if (v.isNull())
            p.setNull();
        else
            p.setAsInteger(v.toLongLong());
        break;
    case TPaginaMedio::TTipo::Logico:
        p.setAsInteger(v.toBool() ? 1 : 0);
        break;
    default:
        // An empty field is no value: numeric columns typed as text (quotas, document type)
        // refuse an empty string.
        if (v.toString().trimmed().isEmpty())
            p.setNull();
        else
            p.setAsString(v.toString());
    }
}

} // namespace

TPaginaMedio::TPaginaMedio(
    QWidget *padre, const char *nombre, const char *tabla, std::vector<TColumnaGrilla> grilla)
    : QWidget(padre)
    , m_tabla(tabla)
    , m_grilla(std::move(grilla))
{
    setObjectName(QLatin1String(nombre));
    Grilla = new QTableWidget(this);
    Grilla->setObjectName(QLatin1String(nombre) + QStringLiteral("Grilla"));
    Grilla->setColumnCount(int(m_grilla.size()));
    QStringList titulos;
    for (const TColumnaGrilla &c : m_grilla)
        titulos << c.titulo;
    Grilla->setHorizontalHeaderLabels(titulos);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->verticalHeader()->hide();
    Controles = new QWidget(this);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Grilla, 1);
    v->addWidget(Controles);
    // The signal also fires when only the column changes, and while Refrescar rebuilds the rows;
    // neither may save or reload anything.
    connect(
        Grilla, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
            if (fila == anterior || m_cargando)
                return;
            // Leaving a row being edited writes it, as a scroll does.
            if (m_editando && !Grabar())
                return;
            MostrarFila();
            emit EstadoCambiado();
        });
    // The controls stay disabled until a caller or one of the edit operations enables them.
    HabilitarEdicion(false);
}

void TPaginaMedio::Enlazar(const QString &columna, QLineEdit *e)
{
    m_enlaces.push_back({ columna, TTipo::Texto, e });
    connect(e, &QLineEdit::textEdited, this, [this] { AlTipear(); });
}

void TPaginaMedio::Enlazar(const QString &columna, TEditImporte *e)
{
    m_enlaces.push_back({ columna, TTipo::Importe, e });
    connect(e, &TEditImporte::Tecleado, this, [this] { AlTipear(); });
}

void TPaginaMedio::Enlazar(const QString &columna, QDateEdit *e)
{
    m_enlaces.push_back({ columna, TTipo::Fecha, e });
    // Unlike textEdited, activated and clicked, dateChanged also fires when code sets the date.
    // Loading a row must therefore run under m_cargando, or showing it would start an edit.
    connect(e, &QDateEdit::dateChanged, this, [this] { AlTipear(); });
}

void TPaginaMedio::Enlazar(const QString &columna, QComboBox *e, TTipo tipo)
{
    m_enlaces.push_back({ columna, tipo, e });
    connect(e, &QComboBox::activated, this, [this] { AlTipear(); });
}

void TPaginaMedio::Enlazar(const QString &columna, QCheckBox *e)
{
    m_enlaces.push_back({ columna, TTipo::Logico, e });
    connect(e, &QCheckBox::clicked, this, [this] { AlTipear(); });
}

// Holds a column that has no control but is written with the row. There is one entry per column,
// so setting it to 3 and then 5 leaves only 5. A column should be either linked or fixed, since
// Grabar lists both sets in its SQL. Nuevo clears these values, so those for a new row must be set
// in Defectos or after Nuevo.
void TPaginaMedio::FijarValor(const QString &columna, const QVariant &valor, TTipo tipo)
{
    for (TFijo &f : m_fijos)
        if (f.columna == columna) {
            f.valor = valor;
            f.tipo = tipo;
            return;
        }
    m_fijos.push_back({ columna, valor, tipo });
}

// Linked controls are searched before fixed values, so an edit in progress is seen as typed. An
// unknown column gives an invalid QVariant.
QVariant TPaginaMedio::Valor(const QString &columna) const
{
    for (const TEnlace &e : m_enlaces)
        if (e.columna == columna)
            return LeerControl(e);
    for (const TFijo &f : m_fijos)
        if (f.columna == columna)
            return f.valor;
    return {};
}

QVariant TPaginaMedio::LeerControl(const TEnlace &e) const
{
    // Combo boxes are tested first because they can be linked with any type. For the rest, the
    // static casts below rely on each Enlazar overload pairing its type with its control class.
    if (auto *c = qobject_cast<QComboBox *>(e.control))
        return c->currentIndex() < 0 ? QVariant() : c->currentData();
    switch (e.tipo) {
    case TTipo::Importe:
        return static_cast<TEditImporte *>(e.control)->Valor().toString();
    case TTipo::Fecha:
        return QDateAFecha(static_cast<QDateEdit *>(e.control)->date());
    case TTipo::Logico:
        return static_cast<QCheckBox *>(e.control)->isChecked();
    default:
        return static_cast<QLineEdit *>(e.control)->text();
    }
}

void TPaginaMedio::EscribirControl(const TEnlace &e, const QVariant &v)
{
    if (auto *c = qobject_cast<QComboBox *>(e.control)) {
        // findData returns -1 for a value that is not in the list, which clears the selection just
        // as a null does.
        c->setCurrentIndex(v.isNull() ? -1 : c->findData(v));
        return;
    }
    switch (e.tipo) {
    case TTipo::Importe:
        static_cast<TEditImporte *>(e.control)->FijarValor(
            TImporte::Parse(v.toString()).value_or(TImporte()));
        break;
    case TTipo::Fecha:
        static_cast<QDateEdit *>(e.control)->setDate(FechaAQDate(v.toDouble()));
        break;
    case TTipo::Logico:
        static_cast<QCheckBox *>(e.control)->setChecked(v.toBool());
        break;
    default:
        static_cast<QLineEdit *>(e.control)->setText(v.toString());
    }
}

int TPaginaMedio::Filas() const
{
    return Grilla->rowCount();
}

// Returns 0 when no row is selected, the same value that stands for a new row in m_idEditando. The
// id is kept in the cells' UserRole data, so the grid needs at least one column.
qint64 TPaginaMedio::IdActual() const
{
    const int f = Grilla->currentRow();
    if (f < 0 || !Grilla->item(f, 0))
        return 0;
    return Grilla->item(f, 0)->data(Qt::UserRole).toLongLong();
}

void TPaginaMedio::HabilitarEdicion(bool habilitar)
{
    Controles->setEnabled(habilitar || SiempreHabilitada);
}

// Reloads the grid and selects the row with the given id, or the one already selected if 0 is
// passed. With ids 3, 5 and 8, asking for 5 selects row 1; an id no longer in the table falls back
// to the last row.
void TPaginaMedio::Refrescar(qint64 posicionar)
{
    // Id_Fila goes first, so grid column c is read from field c + 1.
    QStringList cols { QStringLiteral("Id_Fila") };
    for (const TColumnaGrilla &c : m_grilla)
        cols << c.columna;
    auto q = LeerDtMod({ QStringLiteral("SELECT %1 FROM %2 ORDER BY Id_Fila")
                             .arg(cols.join(QStringLiteral(", ")), QLatin1String(m_tabla)) });
    m_cargando = true;
    // Must be read before the rows are cleared, because the current id lives in the cells.
    const qint64 actual = posicionar != 0 ? posicionar : IdActual();
    Grilla->setRowCount(0);
    int elegida = -1;
    for (int fila = 0; !q->eof(); q->next(), ++fila) {
        Grilla->insertRow(fila);
        const qint64 id = q->field(0).asInteger();
        for (int c = 0; c < int(m_grilla.size()); ++c) {
            auto *it = new QTableWidgetItem(textoGrilla(q->field(c + 1), m_grilla[size_t(c)].tipo));
            it->setData(Qt::UserRole, id);
            Grilla->setItem(fila, c, it);
        }
        if (id == actual)
            elegida = fila;
    }
    if (elegida < 0 && Grilla->rowCount() > 0)
        elegida = Grilla->rowCount() - 1;
    // With an empty table this is -1, which leaves no current cell.
    Grilla->setCurrentCell(elegida, 0);
    m_cargando = false;
    // A pending edit keeps what was typed; the controls are reloaded only when nothing is being
    // edited.
    if (!m_editando)
        MostrarFila();
    emit EstadoCambiado();
}

void TPaginaMedio::MostrarFila()
{
    const qint64 id = IdActual();
    m_cargando = true;
    if (id != 0) {
        // Reads the whole row because linked and fixed columns need not be among those of the
        // grid.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT * FROM %1 WHERE Id_Fila = :f").arg(QLatin1String(m_tabla)) },
            QStringLiteral("f"), id);
        if (!q->isEmpty()) {
            for (const TEnlace &e : m_enlaces)
                EscribirControl(e, valorCampo(Campo(*q, e.columna), e.tipo));
            for (TFijo &f : m_fijos)
                f.valor = valorCampo(Campo(*q, f.columna), f.tipo);
        }
    }
    m_cargando = false;
}

void TPaginaMedio::AlTipear()
{
    if (m_cargando)
        return;
    if (!m_editando) {
        // With no row selected there is nothing to update, so typing is ignored until Nuevo starts
        // a row.
        if (IdActual() == 0)
            return;
        Editar();
    }
    m_modificado = true;
    emit EstadoCambiado();
}

void TPaginaMedio::Editar()
{
    if (m_editando)
        return;
    m_editando = true;
    // The id is captured now because, when a row change triggers Grabar, the grid's current row is
    // already the new one.
    m_idEditando = IdActual();
    emit EstadoCambiado();
}

void TPaginaMedio::Nuevo()
{
    // A pending edit is written first, and a failure there stops the new row from being started.
    if (m_editando && !Grabar())
        return;
    HabilitarEdicion(true);
    m_cargando = true;
    m_editando = true;
    m_modificado = false;
    m_idEditando = 0;
    for (const TEnlace &e : m_enlaces)
        EscribirControl(e, e.tipo == TTipo::Importe ? QVariant(QStringLiteral("0")) : QVariant());
    for (TFijo &f : m_fijos)
        f.valor = QVariant();
    // Runs while m_cargando is still set, so defaults put into the controls do not mark the new
    // row as modified.
    if (Defectos)
        Defectos();
    m_cargando = false;
    emit EstadoCambiado();
}

// Returns true when nothing is being edited, so it can be called unconditionally. A validation or
// database failure discards the edit through Cancelar and returns false.
bool TPaginaMedio::Grabar()
{
    if (!m_editando)
        return true;
    if (Validar && !Validar()) {
        Cancelar();
        return false;
    }
    std::vector<std::pair<QString, std::pair<QVariant, TTipo>>> valores;
    for (const TEnlace &e : m_enlaces)
        valores.push_back({ e.columna, { LeerControl(e), e.tipo } });
    for (const TFijo &f : m_fijos)
        valores.push_back({ f.columna, { f.valor, f.tipo } });
    // Both statements share the numbering of the parameters, so one binder serves them. For
    // columns A and B the insert has VALUES (:p0, :p1) and the update has A = :p0, B = :p1 plus
    // :fila for the row.
    QStringList cols, params, asignaciones;
    for (size_t i = 0; i < valores.size(); ++i) {
        cols << valores[i].first;
        params << QStringLiteral(":p%1").arg(i);
        asignaciones << valores[i].first + QStringLiteral(" = :p%1").arg(i);
    }
    const QString sql = m_idEditando == 0
        ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(QLatin1String(m_tabla), cols.join(QStringLiteral(", ")),
                  params.join(QStringLiteral(", ")))
        : QStringLiteral("UPDATE %1 SET %2 WHERE Id_Fila = :fila")
              .arg(QLatin1String(m_tabla), asignaciones.join(QStringLiteral(", ")));
    const bool ok = EjecutarDtMod({ sql }, [&](platform::Query &q) {
        for (size_t i = 0; i < valores.size(); ++i)
            enlazarValor(q.paramByName(QStringLiteral("p%1").arg(i)), valores[i].second.first,
                valores[i].second.second);
        if (m_idEditando != 0)
            q.paramByName(QStringLiteral("fila")).setAsInteger(m_idEditando);
    });
    if (!ok) {
        Cancelar();
        return false;
    }
    qint64 id = m_idEditando;
    // The new row's id is asked for before Refrescar runs another statement; it is then used to
    // select that row.
    if (id == 0)
        id = UltimoIdDtMod();
    // The edit must be closed before Refrescar, which otherwise would not reload the controls with
    // the stored row.
    m_editando = false;
    m_modificado = false;
    m_idEditando = 0;
    Refrescar(id);
    if (TrasCambio)
        TrasCambio();
    return true;
}

void TPaginaMedio::Cancelar()
{
    m_editando = false;
    m_modificado = false;
    m_idEditando = 0;
    // Without rows there is nothing to edit, so the controls are disabled, as after deleting the
    // last one.
    HabilitarEdicion(Filas() > 0);
    MostrarFila();
    emit EstadoCambiado();
}

void TPaginaMedio::Eliminar()
{
    const qint64 id = IdActual();
    // An empty PreguntaEliminar deletes without asking.
    if (id == 0 || (!PreguntaEliminar.isEmpty() && !MsjConfirmacion(PreguntaEliminar)))
        return;
    // Dropping the edit first keeps changes to the deleted row from being written later and lets
    // Refrescar show another row.
    m_editando = false;
    m_modificado = false;
    EjecutarDtMod(
        { QStringLiteral("DELETE FROM %1 WHERE Id_Fila = :f").arg(QLatin1String(m_tabla)) },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("f")).setAsInteger(id); });
    Refrescar();
    HabilitarEdicion(Filas() > 0);
    if (TrasCambio)
        TrasCambio();
}

// Out-of-range positions are clamped: with 4 rows, 9 goes to row 3 and -1 to row 0. The move fires
// the same signal as a click, so a pending edit is saved first.
void TPaginaMedio::Mover(int fila)
{
    if (Filas() == 0)
        return;
    Grilla->setCurrentCell(qBound(0, fila, Filas() - 1), 0);
}
