#pragma once
// Two entities with their branches, the first one current, and a helper that stores companies as
// the program does: what the company data tests and the picker tests share.

#include "companies/dtmodempresas.h"
#include "companies/frmempresasmuestra.h"
#include "platform/db/query.h"
#include "tests/companies/entidades_prueba.h"

// The names the company browser lists, in its order.
inline QStringList NombresMuestraEmpresas(TFrmEmpresasMuestra *f)
{
    QStringList r;
    platform::Query *q = f->MyQMuestraEmpresas;
    for (int i = 0; i < q->recordCount(); ++i)
        r << q->valueAt(i, q->fieldByName(QStringLiteral("Nombre")).index()).toString();
    return r;
}

class EmpresasTest : public EntidadesTest
{
protected:
    void SetUp() override
    {
        EntidadesTest::SetUp();
        if (HasFatalFailure())
            return;
        dosEntidades();
        ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    }
    void TearDown() override
    {
        FijarIdVendedorUsuario({});
        EntidadesTest::TearDown();
    }
    // A live company of the current entity and branch; its id.
    qint32 alta(const QString &codigo, const QString &nombre, QChar clase = QLatin1Char('C'),
        const QString &cuit = {})
    {
        TREmpresa e;
        e.IdEntidad = GetIdEntidad();
        e.IdSucursal = quint8(GetIdSucursal());
        e.Codigo = codigo;
        e.Nombre = nombre;
        e.Clase = clase;
        e.CUIT = cuit;
        e.Divisa = QLatin1Char('P');
        e.CuentaCC = true;
        e.TipoPrecio = 2;
        e.Estado = 20;
        EXPECT_TRUE(InsertarEmpresa(e)) << t(codigo);
        return e.IdEmpresa;
    }
};
