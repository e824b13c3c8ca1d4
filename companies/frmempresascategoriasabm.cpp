/*
 * Maintains the company categories as a list with an edit panel, and also lets a caller pick one.
 * The base form drives the work through the overridden methods: one shows the current row in the
 * controls, one writes the controls back to the row, and one decides whether the row may be edited
 * or deleted. They all work on the same query, whose current row is the state they share.
 */
#include "companies/frmempresascategoriasabm.h"

#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Compared with the stored name character by character, accent included, so changing this text
// moves the protection to another row.
const QString kSinCategoria = QStringLiteral("Sin Categoría");
}

TFrmEmpresasCategoriasABM::TFrmEmpresasCategoriasABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Categorias de Empresas"),
        { QStringLiteral("Id_Categoria"),
            { { QStringLiteral("Categoria"), QStringLiteral("Categoria") } } })
{
    setObjectName(QStringLiteral("FrmEmpresasCategoriasABM"));
    // Every entity's categories: the list is shared.
    MyQEmpresasCat
        = CrearConsultaEditable(this, "MyQEmpresasCat", QStringLiteral("Empresas_Categorias"),
            { QStringLiteral("SELECT *"), QStringLiteral("FROM Empresas_Categorias"),
                QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20) });
    // The base's list and MyQEmpresasCat are the same query, so moving in the list changes the row
    // the overrides read and write.
    Lista = MyQEmpresasCat;
    DBEditCategoria = CrearEdit(Panel, "DBEditCategoria", 60);
    DBMemoObs = CrearControl<QPlainTextEdit>(Panel, "DBMemoObs");
    // Tab leaves the memo instead of inserting a tab character, which keeps keyboard navigation
    // working.
    DBMemoObs->setTabChangesFocus(true);
    DBMemoObs->setMaximumHeight(70);
    DisponerFilas(Panel, { { "Categoria :", DBEditCategoria }, { "Observación :", DBMemoObs } });
    resize(440, 460);
}

QWidget *TFrmEmpresasCategoriasABM::CampoFoco() const
{
    return DBEditCategoria;
}

void TFrmEmpresasCategoriasABM::MostrarFila()
{
    DBEditCategoria->setText(TextoFilaActual(MyQEmpresasCat, "Categoria"));
    DBMemoObs->setPlainText(TextoFilaActual(MyQEmpresasCat, "Observacion"));
}

void TFrmEmpresasCategoriasABM::LeerControles()
{
    FijarTextoONulo(
        MyQEmpresasCat, "Categoria", PrimeraLetraMayuscula(DBEditCategoria->text().trimmed()));
    // QPlainTextEdit has no length limit of its own, so the text is cut to 200 characters here.
    FijarTextoONulo(MyQEmpresasCat, "Observacion", DBMemoObs->toPlainText().left(200));
}

QString TFrmEmpresasCategoriasABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar la Categoria?");
}

void TFrmEmpresasCategoriasABM::FilaMovida()
{
    // The default category is kept as it is; a name that differs in case is not protected.
    const bool protegida = MyQEmpresasCat->isActive() && !MyQEmpresasCat->isEmpty()
        && MyQEmpresasCat->fieldByName(QStringLiteral("Categoria")).asString() == kSinCategoria;
    // Both buttons are set on every call, so leaving the protected row enables them again. With a
    // closed or empty query no field is read and nothing counts as protected.
    BtnEdita->setEnabled(!protegida);
    BtnElimina->setEnabled(!protegida);
}

TModalResult MostrarCategoriasEmpresa(const QString &caption, bool modoABM, quint16 &idCategoria)
{
    TDialogoTemporal<TFrmEmpresasCategoriasABM> f(PropietarioDialogo());
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    f->Abrir(modoABM);
    // Follows Abrir, because a row can only be located once the list is loaded. The id is passed
    // back only on OK, so cancelling keeps the caller's category.
    f->MyQEmpresasCat->locate(QStringLiteral("Id_Categoria"), int(idCategoria));
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idCategoria = quint16(f->IdActual());
    return r;
}
