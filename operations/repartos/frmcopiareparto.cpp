/*
 * Keeps a grid in step with the temporary table RepartosDetTMP, where a run's lines wait until the
 * screen saves them. The derived screen changes the copy and calls RefrescarCopia through its own
 * Refrescar, while comments typed in the grid go back through the afterPost handler. Both paths
 * raise AModificado, which reject reads to decide whether to ask before closing.
 */
#include "operations/repartos/frmcopiareparto.h"

#include "foundation/camposvisibles.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/repartos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

TFrmCopiaReparto::TFrmCopiaReparto(
    QWidget *owner, const QString &titulo, const QString &leyendaSalir)
    : TFrmDlgSalida(owner, titulo, leyendaSalir)
{
    MyQRepDetTMP = CrearConsultaDtMod(this, "MyQRepDetTMP");
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->verticalHeader()->setVisible(false);
    // A comment typed in the grid belongs to the voucher: every line of it gets it.
    connect(MyQRepDetTMP, &platform::Dataset::afterPost, this, [this] {
        ComentarioComprobanteCopiaReparto(
            IdComprobanteActual(), TextoCampo(*MyQRepDetTMP, "Comentario"));
        AModificado = true;
    });
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint32 id = IdComprobanteActual())
            DialogosRepartos().AbrirComprobante(id);
    });
}

qint32 TFrmCopiaReparto::IdComprobanteActual() const
{
    // The query is closed until the first RefrescarCopia, and an empty one has no row to read;
    // both count as no voucher.
    if (!MyQRepDetTMP->isActive() || MyQRepDetTMP->isEmpty())
        return 0;
    return qint32(EnteroCampo(*MyQRepDetTMP, "Id_Comp"));
}

void TFrmCopiaReparto::RefrescarCopia(
    const QString &columnasExtra, const QList<std::pair<const char *, QString>> &columnas)
{
    // Taken before the close, because reopening the query loses the current row.
    const qint32 actual = IdComprobanteActual();
    MyQRepDetTMP->close();
    MyQRepDetTMP->setSql({ QStringLiteral("SELECT *,"),
        QStringLiteral("       GetNombreAbrevYNroLegalComprobante(Id_Comp)AS CompStr")
            + columnasExtra,
        QStringLiteral("FROM RepartosDetTMP"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("GROUP BY Id_Comp"), QStringLiteral("ORDER BY NroRenglon") });
    // The query groups rows and adds a computed column, so the table and key that receive a posted
    // comment are named here.
    MyQRepDetTMP->setUpdatingTable(QStringLiteral("RepartosDetTMP"));
    MyQRepDetTMP->setKeyFields(QStringLiteral("Id_Comp"));
    MyQRepDetTMP->open();
    MostrarSoloCampos(*MyQRepDetTMP, columnas);
    // All fields are locked first and Comentario is opened afterwards; the other order would lock
    // it too.
    for (int i = 0; i < MyQRepDetTMP->fieldCount(); ++i)
        MyQRepDetTMP->field(i).setReadOnly(true);
    MyQRepDetTMP->fieldByName(QStringLiteral("Comentario")).setReadOnly(false);
    MostrarEnGrilla(Grilla, MyQRepDetTMP,
        { CampoFormato("Fecha", QStringLiteral("dd/mm/yy")),
            CampoFormato("Total", GetMascaraImporte()) });
    Grilla->setEditable(true);
    if (actual != 0)
        MyQRepDetTMP->locate(QStringLiteral("Id_Comp"), actual);
}

void TFrmCopiaReparto::MarcarComprobante(qint32 idComprobante, quint8 estado)
{
    MarcarComprobanteCopiaReparto(idComprobante, estado);
    AModificado = true;
    Refrescar();
}

void TFrmCopiaReparto::reject()
{
    // Finishes a pending grid edit before the flag is read: a comment posted here runs the
    // afterPost handler, which sets AModificado.
    if (MyQRepDetTMP->isActive())
        MyQRepDetTMP->checkBrowseMode();
    if (AModificado) {
        const TModalResult r = MsjDialogoBotones(windowTitle(),
            QStringLiteral("Desea guardar los cambios realizados?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {});
        if (r == QMessageBox::Cancel || (r == QMessageBox::Yes && !Guardar()))
            return;
        // After a successful save the dialog ends as accepted, so the caller can tell it from
        // leaving without saving.
        if (r == QMessageBox::Yes) {
            done(QDialog::Accepted);
            return;
        }
    }
    TFrmDlgBase::reject();
}

bool TFrmCopiaReparto::TeclaDialogo(QKeyEvent *ev)
{
    // Only the bare key counts; Ins with a modifier goes on to the base dialog.
    if (ev->key() == Qt::Key_Insert && ev->modifiers() == Qt::NoModifier) {
        AlInsertar();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}
