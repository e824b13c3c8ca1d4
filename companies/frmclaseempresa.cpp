/*
 * Modal list from which one company class is picked. The rows belong to a dataset model in the
 * companies data module, so SeleccionarClaseEmpresa reloads that shared list for the given set
 * before each showing, and ClaseActual later reads the chosen row from the same model.
 */
#include "companies/frmclaseempresa.h"

#include "companies/dtmodempresas.h"
#include "foundation/controlnombrado.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"

#include <QListView>
#include <QVBoxLayout>

TFrmClaseEmpresa::TFrmClaseEmpresa(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Clase de Empresa"), true)
{
    setObjectName(QStringLiteral("FrmClaseEmpresa"));
    auto *raiz = new QVBoxLayout(this);
    DBLkpLBoxClaseEmpresa = CrearControl<QListView>(this, "DBLkpLBoxClaseEmpresa");
    DBLkpLBoxClaseEmpresa->setToolTip(QStringLiteral("Seleccione tipo de empresa"));
    DBLkpLBoxClaseEmpresa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(DBLkpLBoxClaseEmpresa, 1);
    raiz->addLayout(FilaBotones());
    setEnterAcepta(true);
    connect(DBLkpLBoxClaseEmpresa, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    resize(260, 360);
}

// The list displays Nombre, so the current index only supplies the row; the code is read from the
// Tipo column of that row, and its first character is the class.
QChar TFrmClaseEmpresa::ClaseActual() const
{
    const QModelIndex i = DBLkpLBoxClaseEmpresa->currentIndex();
    if (!i.isValid())
        return {};
    const auto *m = DtModEmpresas()->DSEmpClasesSis;
    const QString tipo
        = m->index(i.row(), m->columnOf(QStringLiteral("Tipo"))).data(Qt::EditRole).toString();
    return tipo.isEmpty() ? QChar() : tipo.at(0);
}

TModalResult SeleccionarClaseEmpresa(SetOfClasesEmpresas &clases)
{
    TDtModEmpresas *m = DtModEmpresas();
    if (!m)
        return QMessageBox::Cancel;
    CargarClasesEmpresaSistema(clases);
    TDialogoTemporal<TFrmClaseEmpresa> f(PropietarioDialogo());
    f->DBLkpLBoxClaseEmpresa->setModel(m->DSEmpClasesSis);
    const int nombre = m->DSEmpClasesSis->columnOf(QStringLiteral("Nombre"));
    f->DBLkpLBoxClaseEmpresa->setModelColumn(nombre);
    // Preselecting the first row lets Enter accept at once. If the list is empty this index is
    // invalid, ClaseActual returns the null character, and the caller's set stays as it was.
    f->DBLkpLBoxClaseEmpresa->setCurrentIndex(m->DSEmpClasesSis->index(0, nombre));
    f->DBLkpLBoxClaseEmpresa->setFocus();
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get()) {
        const QChar c = f->ClaseActual();
        if (!c.isNull())
            clases = ClasesEmpresa(QString(c));
    }
    return r;
}
