// The numbering-rule form driven as a user would, offscreen.

#include "articles/codificacion.h"
#include "articles/pantalla/frmcodificacionabm.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Runs one numbering rule through its life: added, refused as a duplicate, deleted and replaced by
// another for the same kind. The helpers act on the open form inside the AlMostrarse callback;
// after it closes, the test reads the table and asks ProximoCodigo for a code built from the
// surviving rule.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Adds a rule for the kind as typed in the panel.
void nueva(TFrmCodificacionABM *f, int objeto, const QString &prefijo)
{
    clic(f->BtnNuevo);
    EXPECT_EQ(f->SpnLargoTotal->value(), 10);
    f->CmbObjeto->setCurrentIndex(f->CmbObjeto->findData(objeto));
    dialogos::Completar(f->EdPrefijo, prefijo);
    f->ChkCompletar->setChecked(true);
    f->SpnProxNro->setValue(37);
    clic(f->BtnGrabar);
}

using dialogos::AlMostrarse;
using FrmCodificacionTest = EmpresasTest;

} // namespace

TEST_F(FrmCodificacionTest, OneRulePerKindUntilItIsDeleted)
{
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmCodificacionABM>([](TFrmCodificacionABM *f) {
        f->CmbObjeto->setCurrentIndex(f->CmbObjeto->findData(int(ObjetoArticulos)));
        EXPECT_FALSE(f->CmbConjunto->isHidden());
        nueva(f, ObjetoClientes, QStringLiteral("c@cs"));
        EXPECT_TRUE(f->CmbConjunto->isHidden());
        // The form stays usable after the refusal, and the count of 1 shows that the second rule
        // was not stored.
        nueva(f, ObjetoClientes, QStringLiteral("X")); // refused
        EXPECT_EQ(f->MyQCodificacion->recordCount(), 1);
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQCodificacion->recordCount(), 0);
        nueva(f, ObjetoClientes, QStringLiteral("Z"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarCodificacion(), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Ya existe una codificación para Clientes"),
            QStringLiteral("Seguro de eliminar la codificación para Clientes") }));
    // Each text joins prefix, state and entity. The deleted rule stays in the table with state 22,
    // and the prefix typed as c@cs is stored in upper case.
    EXPECT_EQ(columna("SELECT CONCAT(Prefijo, Estado, Id_Entidad) FROM Codificacion ORDER BY "
                      "Id_Codificacion"),
        QStringList({ QStringLiteral("C@CS22%1").arg(kUno), QStringLiteral("Z20%1").arg(kUno) }));
    QString codigo;
    EXPECT_TRUE(ProximoCodigo(ObjetoClientes, 0, codigo));
    // The total length is 10: the prefix Z takes one place and 37 is filled with zeros to the
    // other nine.
    EXPECT_EQ(codigo, QStringLiteral("Z000000037"));
}
