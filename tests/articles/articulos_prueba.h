#pragma once
// A company database with the main and article data modules connected, one current entity with
// its branch, and helpers to write article rows as the program does.

#include "articles/articulos.h"
#include "articles/dtmodarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "tests/support/sesiondtmod.h"

inline std::string t(const QString &s)
{
    return s.toStdString();
}

class ArticulosTest : public testsupport::DtModSessionTest
{
protected:
    static constexpr qint64 kEntidad = 20111111112001;
    static constexpr qint64 kOtra = 30712345671002;

    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
             "(20111111112001, '20111111112', 'Uno SA', 20), "
             "(30712345671002, '30712345671', 'Dos SRL', 20)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
             "(1, 20111111112001, '', 'Central', 20), (2, 30712345671002, '', 'Otra', 20)");
    }
    // An article of the current entity written through the program; its id.
    qint64 articulo(const QString &codigo, const QString &descripcion = QString(),
        const std::function<void(TRArticulo &)> &ajustar = {})
    {
        TRArticulo a;
        InicializarArticuloNuevo(a);
        a.Codigo = codigo;
        a.Descripcion = descripcion.isEmpty() ? QStringLiteral("Artículo ") + codigo : descripcion;
        if (ajustar)
            ajustar(a);
        EXPECT_TRUE(InsertarArticulo(a)) << t(codigo);
        return a.IdArticulo;
    }
    qint64 cantidad(const QString &sql) { return valor(sql).toLongLong(); }
    // The first column of every row, read on the data module's own connection (which alone sees
    // its temporary work tables).
    static QStringList columnaDtMod(const QString &sql)
    {
        auto q = ConsultaDtMod({ sql });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r;
    }
    QString texto(const QString &sql) { return testsupport::firstText(db(), sql, true); }
};
