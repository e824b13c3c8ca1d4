/*
 * Lets the user choose one company by typing its code, picking its name or searching in the
 * browser. The three ways load the company into Emp and meet in Elegida, which brings code and
 * name into line and enables the accept button. That button starts disabled, so without a preset
 * company nothing can be accepted until one has been found. The admitted classes must be set
 * before the names are loaded, since they restrict both the list and the typed code.
 */
#include "companies/frmempresascodigo.h"

#include "companies/dtmodempresas.h"
#include "companies/dtmodempresas_detalle.h"
#include "companies/frmempresamensaje.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/editmayusculas.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEmpresasCodigo::TFrmEmpresasCodigo(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Ingrese Código de Empresa"), true)
{
    setObjectName(QStringLiteral("FrmEmpresasCodigo"));
    MyQEmp = CrearConsultaLectura(this, "MyQEmp");
    auto *raiz = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    JvEditCod = CrearEdit(this, "JvEditCod", 10);
    MayusculasAlEditar(JvEditCod);
    // Lets eventFilter see Enter and the loss of focus in the code edit, the two moments at which
    // a typed code is looked up.
    JvEditCod->installEventFilter(this);
    cxDBLkpCboBxNombre = CrearControl<QComboBox>(this, "cxDBLkpCboBxNombre");
    cxDBLkpCboBxNombre->setMinimumWidth(320);
    BtnBuscar = CrearBoton(this, "BtnBuscar", QStringLiteral("&Buscar [F3]"));
    auto *fila = new QHBoxLayout;
    fila->addWidget(cxDBLkpCboBxNombre, 1);
    fila->addWidget(BtnBuscar);
    f->addRow(QStringLiteral("Código :"), JvEditCod);
    f->addRow(QStringLiteral("Nombre :"), fila);
    raiz->addLayout(f);
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);
    BtnAceptar->setEnabled(false);

    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmEmpresasCodigo::BtnBuscarClick);
    connect(cxDBLkpCboBxNombre, &QComboBox::activated, this, &TFrmEmpresasCodigo::ElegirNombre);
}

void TFrmEmpresasCodigo::AbrirNombres()
{
    QStringList sql { QStringLiteral("SELECT Id_Emp, Nombre"), QStringLiteral("FROM EmpresasInx"),
        QStringLiteral("WHERE ") + empresasdetalle::filtroUsuario(0x33, {}) };
    // The class condition is left out when every class is admitted, so the list is then limited
    // only by the user filter and the non-empty name.
    if (!AdmiteTodasLasClases(SoCEmp))
        sql << QStringLiteral("AND(Clase IN (") + empresasdetalle::listaClases(SoCEmp)
                + QStringLiteral("))");
    sql << QStringLiteral("      AND NOT((Nombre = '')OR(Nombre IS NULL))")
        << QStringLiteral("ORDER BY Nombre;");
    MyQEmp->setSql(sql);
    MyQEmp->open();
    cxDBLkpCboBxNombre->clear();
    for (MyQEmp->first(); !MyQEmp->eof(); MyQEmp->next())
        cxDBLkpCboBxNombre->addItem(
            MyQEmp->field(1).asString(), QVariant::fromValue(MyQEmp->field(0).asInteger()));
    // Qt selects the first item added to an empty combo; -1 undoes that, so no company seems
    // chosen.
    cxDBLkpCboBxNombre->setCurrentIndex(-1);
}

// Called once Emp is loaded. Changing the combo from code does not emit activated, so ElegirNombre
// is not run again from here.
void TFrmEmpresasCodigo::Elegida()
{
    JvEditCod->setText(Emp.Codigo.trimmed());
    const int i = cxDBLkpCboBxNombre->findData(QVariant::fromValue(qint64(Emp.IdEmpresa)));
    if (i >= 0) {
        cxDBLkpCboBxNombre->setCurrentIndex(i);
    } else {
        // A company the list does not hold (another class, no short-index row): shown anyway.
        cxDBLkpCboBxNombre->addItem(
            Emp.Nombre.left(40), QVariant::fromValue(qint64(Emp.IdEmpresa)));
        cxDBLkpCboBxNombre->setCurrentIndex(cxDBLkpCboBxNombre->count() - 1);
    }
    BtnAceptar->setEnabled(true);
    BtnAceptar->setFocus();
}

// An empty code is ignored and leaves the accept button as it is, so passing through the empty
// edit does not undo a choice made by name.
void TFrmEmpresasCodigo::ValidarCodigoIngresado()
{
    StatusBar->clear();
    const QString codigo = JvEditCod->text().trimmed();
    if (codigo.isEmpty())
        return;
    const bool hallada = CargarEmpresa(EmpOrdXCodigo, codigo, Emp);
    // The class is known only after loading, so by now Emp may hold a company of a class that is
    // not admitted; disabling the button keeps it from being accepted.
    if (!hallada || (!AdmiteTodasLasClases(SoCEmp) && !SoCEmp.contiene(Emp.Clase.unicode()))) {
        BtnAceptar->setEnabled(false);
        StatusBar->setText(QStringLiteral("La Empresa \"") + codigo
            + QStringLiteral("\" no se encuentra disponible"));
        return;
    }
    Elegida();
}

void TFrmEmpresasCodigo::ElegirNombre(int indice)
{
    if (indice < 0)
        return;
    // Loads by the id stored in the item, because two companies may share a name.
    if (CargarEmpresa(EmpOrdXId, cxDBLkpCboBxNombre->itemData(indice), Emp))
        Elegida();
}

void TFrmEmpresasCodigo::BtnBuscarClick()
{
    // The id is checked as well as the OK, so an answer without a company does not enable the
    // accept button.
    if (MostrarEmpresas(windowTitle(), EmpOrdXNombre, CambiarClaseEmpresa, SoCEmp, Emp)
            == QMessageBox::Ok
        && Emp.IdEmpresa != 0)
        Elegida();
}

bool TFrmEmpresasCodigo::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_F2,
                     [this] {
                         // F2 follows the button's state; without this test the key would accept
                         // before a company is chosen.
                         if (BtnAceptar->isEnabled())
                             Aceptar();
                     } },
                   { Qt::Key_F3, [this] { BtnBuscarClick(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

bool TFrmEmpresasCodigo::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == JvEditCod) {
        if (ev->type() == QEvent::FocusOut)
            ValidarCodigoIngresado();
        if (ev->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                ValidarCodigoIngresado();
                // Enter is consumed here, so it neither reaches the edit nor moves the focus as a
                // Tab; Elegida places the focus when the code is valid. FocusOut is passed on, as
                // the edit needs it.
                return true;
            }
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult IngresarCodigoEmpresa(const QString &caption, TREmpresa &e, bool cambiarClaseEmpresa,
    const SetOfClasesEmpresas &clases)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmEmpresasCodigo> f(PropietarioDialogo());
    f->CambiarClaseEmpresa = cambiarClaseEmpresa;
    f->SoCEmp = clases;
    f->Emp = e;
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    // Reads SoCEmp, so it must follow the assignments above.
    f->AbrirNombres();
    // A company given by the caller can be accepted at once. If its name is not in the list,
    // findData returns -1 and the combo stays blank.
    if (e.IdEmpresa != 0) {
        f->JvEditCod->setText(e.Codigo.trimmed());
        const int i = f->cxDBLkpCboBxNombre->findData(QVariant::fromValue(qint64(e.IdEmpresa)));
        f->cxDBLkpCboBxNombre->setCurrentIndex(i);
        f->BtnAceptar->setEnabled(true);
    }
    f->JvEditCod->setFocus();
    const TModalResult r = f.Ejecutar();
    // The caller's record changes only on OK, and the company's messages are shown after the
    // dialog has ended.
    if (r == QMessageBox::Ok && f.get()) {
        e = f->Emp;
        MostrarMensajesEmpresa(e);
    }
    return r;
}
