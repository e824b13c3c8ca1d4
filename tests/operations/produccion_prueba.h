/*
 * Seeds a small two-level bill of materials and drives the production editor over it without a
 * user. Answers are queued in a Respuestas, and a Dialogos object feeds them to the production
 * dialogs for as long as it lives, so it has to exist before a button that opens one is clicked.
 * ordenParaStock shows the whole path: queue the answers, open the editor, click, save and take
 * the id. The remaining helpers read back what was stored, or the editor's workspace, as short
 * strings that a test can compare.
 */
#pragma once
// Production orders over a bill of materials: a table (a top of two boards, four legs), a chair
// (four legs, varnish), a service with inputs that keeps no stock and nails without inputs; a
// deposit, a responsible and customer 40's not-invoiced order 300 for two tables in two lines,
// a chair, the service and nails.

#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/produccion/dialogosproduccion.h"
#include "operations/produccion/frmproduccionabm.h"
#include "operations/produccion/produccion.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/registroscomprobantes.h"

#include <QPushButton>
#include <deque>
#include <memory>

namespace pruebas {

// These ids are written again as plain numbers in the SQL of sembrar, so a change here has to be
// made there too.
constexpr qint64 kMesa = 200, kTapa = 201, kPata = 202, kTabla = 203, kBarniz = 204, kSilla = 210,
                 kServicio = 220, kClavo = 230;
constexpr qint64 kDeposito = 3;
constexpr qint32 kPedido = 300;

class ProduccionTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The base data goes in first: the rows below refer to entity 5, the units and customer
        // 40, none of which are inserted here.
        CobrosTest::sembrar();
        // Articles made from others cost 0 here and only the bought ones carry a cost. Through its
        // inputs a table comes to 2 boards x 10 + 4 legs x 3 = 32, and a chair to 4 legs x 3 + 0.5
        // varnish x 8 = 16.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, "
             "CostoUltimaCompra, Id_Unidad, Estado) VALUES "
             "(200, 5, 'MESA', 'Mesa de roble', TRUE, 0, 7, 20), "
             "(201, 5, 'TAPA', 'Tapa de roble', TRUE, 0, 7, 20), "
             "(202, 5, 'PATA', 'Pata torneada', TRUE, 3, 7, 20), "
             "(203, 5, 'TABLA', 'Tabla de roble', TRUE, 10, 7, 20), "
             "(204, 5, 'BARNIZ', 'Barniz marino', TRUE, 8, 1, 20), "
             "(210, 5, 'SILLA', 'Silla de roble', TRUE, 0, 7, 20), "
             "(220, 5, 'LUSTRE', 'Servicio de lustre', FALSE, 0, 7, 20), "
             "(230, 5, 'CLAVO', 'Clavo', TRUE, 1, 7, 20)");
        // Each row gives the quantity of an input for one unit of the article. The table reaches
        // the boards through its top (200 to 201 to 203), which gives a second level. Legs and
        // varnish are each shared by two articles, so their needs can add up across an order.
        exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, "
             "Estado) VALUES (5, 200, 201, 1, 20), (5, 200, 202, 4, 20), (5, 201, 203, 2, 20), "
             "(5, 210, 202, 4, 20), (5, 210, 204, 0.5, 20), (5, 220, 204, 1, 20)");
        exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
             "(3, 5, 'TALLER', 'Taller', 20)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Estado) VALUES (60, 5, 1, 'E60', 'Carpintero Jefe', 'E', 20)");
        guardar(kPedido, TipoCmp::NotaPedido, 40, "0", "2026-12-01", Estados::NoFacturado);
        exec("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, NroDeRenglon, "
             "Id_Articulo, Cantidad, Estado) VALUES (5, 300, 6, 1, 200, 2, 8), "
             "(5, 300, 6, 2, 220, 1, 8), (5, 300, 6, 3, 200, 3, 8), (5, 300, 6, 4, 210, 1, 8), "
             "(5, 300, 6, 5, 230, 5, 8), (5, 300, 6, 6, 210, 9, 22)");
    }

    // Dialog answers, in order; an empty queue cancels.
    struct Respuestas
    {
        // Quantities are text, turned into amounts by imp when the dialog is answered.
        std::deque<std::pair<qint64, const char *>> articulos; // article, quantity
        std::deque<qint64> pedidos;
        std::deque<const char *> cantidades;
        std::deque<qint64> depositos;
        QStringList notas;
        // Filled by the hook, not by the test: it records each text the program proposed.
        QStringList descripciones; // offered descriptions
        QString descripcion; // the answer (empty: as offered)
    };
    // The production dialogs answered from r while alive.
    class Dialogos
    {
    public:
        // The hooks keep a reference to r, so the Respuestas must outlive this object: declare it
        // first. They read it at the moment of the call, so answers may still be added after
        // construction.
        explicit Dialogos(Respuestas &r)
            : m_articulo(DialogosProduccion().ElegirArticulo,
                [&r](const QString &, TRCompDetalle &d) {
                    // Cancelling returns before d is touched, so the caller's line keeps what it
                    // had.
                    if (r.articulos.empty())
                        return false;
                    d.IdArticulo = qint32(r.articulos.front().first);
                    d.Cantidad = imp(r.articulos.front().second);
                    r.articulos.pop_front();
                    return true;
                })
            , m_pedido(DialogosProduccion().ElegirPedido,
                  [&r](const QString &, qint64 &id) {
                      if (r.pedidos.empty())
                          return false;
                      id = r.pedidos.front();
                      r.pedidos.pop_front();
                      return true;
                  })
            , m_cantidad(DialogosProduccion().PedirCantidad,
                  [&r](const QString &, TImporte &c) {
                      if (r.cantidades.empty())
                          return false;
                      c = imp(r.cantidades.front());
                      r.cantidades.pop_front();
                      return true;
                  })
            , m_deposito(DialogosProduccion().ElegirDeposito,
                  [&r](const QString &, qint64 &id) {
                      if (r.depositos.empty())
                          return false;
                      id = r.depositos.front();
                      r.depositos.pop_front();
                      return true;
                  })
            , m_nota(DialogosProduccion().MostrarNota,
                  [&r](const QString &titulo, const QString &texto) { r.notas << titulo + texto; })
            , m_descripcion(
                  DialogosProduccion().PedirDescripcion, [&r](const QString &, QString &texto) {
                      // Recorded before the answer is chosen, so the proposed text is kept even
                      // when the hook returns false.
                      r.descripciones << texto;
                      if (r.descripcion.isEmpty())
                          return false;
                      texto = r.descripcion;
                      return true;
                  })
        { }

    private:
        platform::ScopedHook<bool(const QString &, TRCompDetalle &)> m_articulo;
        platform::ScopedHook<bool(const QString &, qint64 &)> m_pedido;
        platform::ScopedHook<bool(const QString &, TImporte &)> m_cantidad;
        platform::ScopedHook<bool(const QString &, qint64 &)> m_deposito;
        platform::ScopedHook<void(const QString &, const QString &)> m_nota;
        platform::ScopedHook<bool(const QString &, QString &)> m_descripcion;
    };

    // The editor on a new order (0) or a stored one, its workspace built.
    static std::unique_ptr<TFrmProduccionABM> editor(qint64 id = 0)
    {
        auto f = std::make_unique<TFrmProduccionABM>();
        // The id and the mode are set before Abrir, which opens the form with them.
        f->IdProduccion = id;
        f->Modo = id == 0 ? TFrmProduccionABM::kModoNuevo : TFrmProduccionABM::kModoGuardado;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The form is returned even if opening failed.
        EXPECT_TRUE(f->Abrir());
        return f;
    }
    static void elegirArticulo(TFrmProduccionABM &f, qint64 articulo)
    {
        // Makes that article the current row. A failed ASSERT leaves only this helper; the calling
        // test carries on.
        ASSERT_TRUE(f.MyQProArts->locate(QStringLiteral("Id_Articulo"), articulo));
    }
    // A new order for stock of those articles, stored through the editor; its id.
    qint64 ordenParaStock(
        std::initializer_list<std::pair<qint64, const char *>> articulos, qint64 deposito = 0)
    {
        Respuestas r;
        // The queue keeps the order given, and each click on BtnAgregar below takes one entry.
        // With {kMesa, "2"} and {kSilla, "1"}, the first click adds the tables and the second the
        // chair.
        for (const auto &a : articulos)
            r.articulos.push_back(a);
        if (deposito != 0)
            r.depositos.push_back(deposito);
        Dialogos d(r);
        MsjGuion guion;
        auto f = editor();
        for (size_t i = 0; i < articulos.size(); ++i)
            f->BtnAgregar->click();
        // With deposit 0 the button is not clicked, and the order keeps the deposit a new one
        // starts with.
        if (deposito != 0)
            f->BtnDeposito->click();
        f->BtnGuardar->click();
        // Storing a plain order must raise no question; if one appears, its text is shown in the
        // failure.
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(f->Modo, TFrmProduccionABM::kModoGuardado);
        // The editor began with id 0, so this value is the one the save left in it.
        return f->IdProduccion;
    }

    QString articulos(qint64 idProduccion)
    {
        // Rows of every state are listed, with the state as the last part. The cast to DOUBLE
        // drops trailing zeros: article 200 at order 1 with quantity 2.00 starts as 200|1|2.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Articulo, Orden, "
                                      "CAST(Cantidad AS DOUBLE), Estado) FROM ProduccionArticulos "
                                      "WHERE Id_Produccion = %1 ORDER BY Orden, Id_Articulo")
                           .arg(idProduccion))
            .join(u';');
    }
    // The workspace lives on the main data module's connection.
    static QString insumosEspacio(qint64 articulo)
    {
        // Read through ConsultaDtMod, since valor and columna would look on another connection.
        // State 22 is left out.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT_WS('|', Id_ArtInsumo, Nivel, "
                                                "CAST(Cantidad AS DOUBLE)) FROM "
                                                "ProduccionArticulosInsumosTMP WHERE Id_Articulo = "
                                                "%1 AND NOT(Estado = 22) ORDER BY Orden")
                                     .arg(articulo) });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r.join(u';');
    }
    // The article's balance in the deposit (0: the journal's deposit 0) of the entity.
    QString stock(qint64 articulo, qint64 deposito = 0)
    {
        // No balance row and a balance of zero both read as 0. LIMIT 1 keeps the subquery to a
        // single value.
        return valor(QStringLiteral("SELECT CAST(IFNULL((SELECT Stock FROM StockInx WHERE "
                                    "Id_Articulo = %1 AND Id_Deposito = %2 AND Id_Entidad = 5 "
                                    "AND Estado = 20 LIMIT 1), 0) AS DOUBLE)")
                         .arg(articulo)
                         .arg(deposito))
            .toString();
    }
    int movimientos(qint64 articulo)
    {
        // Counts the rows of all deposits and states, so a test can tell that nothing was written
        // even where the balance is unchanged.
        return int(entero(
            QStringLiteral("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = %1").arg(articulo)));
    }
    void entrada(qint64 articulo, qint64 deposito, const char *cantidad)
    {
        // The quantity goes into the statement unquoted, so it has to be a plain number with a
        // decimal point, such as 2.5.
        exec(QStringLiteral("CALL InsertStock(%1, 5, %2, 0, 0, 0, 0, %3)")
                 .arg(articulo)
                 .arg(deposito)
                 .arg(QLatin1String(cantidad)));
    }
};

} // namespace pruebas
