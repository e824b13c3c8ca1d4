/*
 * Two dialogs edit the texts attached to an article: a browser for its notes, and a form for its
 * three lines of additional description. The notes are held in memory in m_notas, with m_pos as
 * the one shown and m_modo telling whether the user is viewing, adding or editing. Cargar reads
 * the list, Mover shows one note and Botones enables what the mode allows; saving or deleting goes
 * to the database and then through Cargar again. The description form reads its lines once and
 * writes them together on accepting.
 */
#include "articles/pantalla/frmarticulomensajes.h"

#include "articles/mantenimientoarticulo.h"
#include "foundation/aperturadialogo.h"
#include "foundation/botonaccion.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TFrmArticuloMensajes::TFrmArticuloMensajes(qint64 idArticulo, QWidget *owner)
    : QDialog(owner)
    , IdArticulo(idArticulo)
{
    auto *raiz = AbrirDialogo(this, "FrmArticuloMensajes", QStringLiteral("Notas Artículo"));
    LblCantidad = new QLabel(this);
    raiz->addWidget(LblCantidad);
    GrpMensaje = new QGroupBox(this);
    auto *grpL = new QVBoxLayout(GrpMensaje);
    EdMensaje = new QPlainTextEdit(GrpMensaje);
    grpL->addWidget(EdMensaje);
    raiz->addWidget(GrpMensaje, 1);
    auto *pie = new QHBoxLayout;
    // The four navigation buttons just ask for a position, even one out of range, and leave the
    // limits to Mover.
    BtnPrimero = CrearBotonAccion(
        this, QStringLiteral("|<"), [this] { Mover(0); }, pie);
    BtnAnterior = CrearBotonAccion(
        this, QStringLiteral("<"), [this] { Mover(m_pos - 1); }, pie);
    BtnSiguiente = CrearBotonAccion(
        this, QStringLiteral(">"), [this] { Mover(m_pos + 1); }, pie);
    BtnUltimo = CrearBotonAccion(
        this, QStringLiteral(">|"), [this] { Mover(int(m_notas.size()) - 1); }, pie);
    BtnNuevo = CrearBotonAccion(
        this, QStringLiteral("&Nuevo"),
        [this] {
            // m_pos is left alone, but Mover refuses to act outside Viendo, so the text being
            // typed is not overwritten until Cargar ends the mode.
            m_modo = Agregando;
            EdMensaje->clear();
            EdMensaje->setReadOnly(false);
            EdMensaje->setFocus();
            GrpMensaje->setTitle(QStringLiteral("Mensajes Nuevo"));
            Botones();
        },
        pie);
    BtnEdita = CrearBotonAccion(
        this, QStringLiteral("&Edita"),
        [this] {
            // The box already shows the note at m_pos, and Aceptar uses that same position to know
            // which note to modify.
            m_modo = Editando;
            EdMensaje->setReadOnly(false);
            EdMensaje->moveCursor(QTextCursor::End); // editing goes on after the text
            EdMensaje->setFocus();
            Botones();
        },
        pie);
    BtnElimina = CrearBotonAccion(
        this, QStringLiteral("&Elimina"),
        [this] {
            if (m_pos < 0 || !MsjConfirmacion(QStringLiteral("Eliminar Mensaje?")))
                return;
            EliminarNotaArticulo(m_notas[m_pos].id);
            Cargar();
        },
        pie);
    BtnAceptar = CrearBotonAccion(
        this, QStringLiteral("&Aceptar [F2]"), &TFrmArticuloMensajes::Aceptar, pie);
    raiz->addLayout(pie);
    resize(520, 320);
    Cargar();
}

void TFrmArticuloMensajes::Cargar()
{
    // Ordered by date and then by number, so the last element is the latest note, the one Cargar
    // opens on.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Articulo_Mensaje, Mensaje FROM Articulos_Mensajes AS AM"),
            QStringLiteral("WHERE (AM.Id_Articulo = :a)AND NOT(Estado = 22)"),
            QStringLiteral("ORDER BY AM.Fecha, AM.Id_Articulo_Mensaje") },
        QStringLiteral("a"), IdArticulo);
    m_notas.clear();
    for (q->first(); !q->eof(); q->next())
        m_notas.append({ q->field(0).asInteger(), q->field(1).asString() });
    LblCantidad->setText(TextoCantNotas(int(m_notas.size())));
    // Must precede Mover, which returns at once in any other mode; after a save the box would
    // otherwise stay editable with the old title and buttons.
    m_modo = Viendo;
    Mover(int(m_notas.size()) - 1);
}

void TFrmArticuloMensajes::Mover(int posicion)
{
    if (m_modo != Viendo)
        return;
    // The empty list is handled apart because std::clamp needs its lower limit not to exceed the
    // upper one, and here they would be 0 and -1. With three notes, Mover(3) stays on 2 and
    // Mover(-1) on 0. An m_pos of -1 means there is no note.
    m_pos = m_notas.isEmpty() ? -1 : std::clamp(posicion, 0, int(m_notas.size()) - 1);
    EdMensaje->setPlainText(m_pos < 0 ? QString() : m_notas[m_pos].texto);
    EdMensaje->setReadOnly(true);
    GrpMensaje->setTitle(m_pos < 0
            ? QStringLiteral("Sin mensajes")
            : QStringLiteral("Mensaje %1 de %2").arg(m_pos + 1).arg(m_notas.size()));
    Botones();
}

// While adding or editing, everything handled here is disabled, which leaves accepting or closing
// the dialog. Moving also needs at least two notes.
void TFrmArticuloMensajes::Botones()
{
    BtnNuevo->setEnabled(m_modo == Viendo);
    BtnEdita->setEnabled(m_modo == Viendo && m_pos >= 0);
    BtnElimina->setEnabled(m_modo == Viendo && m_pos >= 0);
    for (auto *b : { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo })
        b->setEnabled(m_modo == Viendo && m_notas.size() > 1);
}

void TFrmArticuloMensajes::Aceptar()
{
    // Saves according to the mode and does nothing when only viewing. Cargar then returns to
    // viewing on the last note, so after editing note 1 of 3 the dialog shows note 3.
    if (m_modo == Agregando)
        AgregarNotaArticulo(IdArticulo, EdMensaje->toPlainText());
    else if (m_modo == Editando && m_pos >= 0)
        ModificarNotaArticulo(m_notas[m_pos].id, EdMensaje->toPlainText());
    else
        return;
    Cargar();
}

void TFrmArticuloMensajes::keyPressEvent(QKeyEvent *ev)
{
    // F2 saves what is pending and also closes, whereas the button runs only Aceptar and leaves
    // the dialog open. Other keys go to QDialog, where Escape closes without saving.
    if (ev->key() == Qt::Key_F2) {
        Aceptar();
        accept();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void MostrarNotasArticulo(qint64 idArticulo)
{
    // 0 stands for no article, so no dialog is opened.
    if (idArticulo == 0)
        return;
    TFrmArticuloMensajes f(idArticulo);
    f.exec();
}

TFrmArticulosABMDescripcionAdicional::TFrmArticulosABMDescripcionAdicional(
    qint64 idArticulo, QWidget *owner)
    : QDialog(owner)
    , m_id(idArticulo)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosABMDescripcionAdicional",
        QStringLiteral("Observaciones Descripción Adicional"));
    auto *form = new QFormLayout;
    const QStringList renglones = GetDescripcionAdicional(idArticulo);
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty text when fewer than three lines are stored, so the form has its
        // three fields in any case.
        EdRenglon[i] = new QLineEdit(renglones.value(i), this);
        // The limit also cuts text already loaded: a stored line of 45 characters appears with its
        // first 40, and those are what accepting writes back.
        EdRenglon[i]->setMaxLength(40);
        form->addRow(QStringLiteral("Renglón %1 :").arg(i + 1), EdRenglon[i]);
    }
    raiz->addLayout(form);
    auto *pie = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pie->addStretch();
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    raiz->addLayout(pie);
    // The three lines are written together, blank ones included, so clearing a field passes on an
    // empty line. Cancelling writes nothing.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        GrabarDescripcionAdicional(
            m_id, { EdRenglon[0]->text(), EdRenglon[1]->text(), EdRenglon[2]->text() });
        accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 160);
}

void MostrarDescripcionAdicional(qint64 idArticulo)
{
    if (idArticulo == 0)
        return;
    TFrmArticulosABMDescripcionAdicional f(idArticulo);
    f.exec();
}
