/*
 * Gives report tests a seeded database, a way to write single sales lines and scripted answers for
 * the dialogs. MovimientosTest inserts the articles and an extra customer, then calls
 * sembrarMovimientos, where a derived test adds its lines as TLin values through linea. A test
 * fills the queues of a GuionDialogos before running a report; its hooks take the answers from the
 * front and log the calls. Sentencias can be kept alive alongside to collect the SQL that was run.
 */
#pragma once
// Article movement reports over the voucher-report database: articles in three categories (one
// with a brand), voucher lines written straight into Ventas with every column those reports
// read, and scripted answers for every dialog they ask, each call recorded with its title.

#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "reports/movimientos/parametrosmovimientos.h"
#include "tests/reports/reportes_prueba.h"

#include <deque>

namespace reportes {

// A voucher line; what is not given takes a plain value.
struct TLin
{
    // Also written as the line number within the voucher.
    int Id;
    int Comp; // its voucher (Facturas row) when there is one
    const char *Fecha = "2026-03-10";
    int Tipo = 13; // Factura B
    int Empresa = 101;
    int Articulo = 1; // 0: a line without article
    // Quantities, prices and rates are text placed unquoted in the SQL, so they need a decimal
    // point and reach the database without passing through a double.
    const char *Cantidad = "1";
    const char *Precio = "100";
    const char *Costo = "60";
    int Rubro = 1;
    const char *Divisa = "P";
    const char *Cotizacion = "1";
    int Vendedor = 201;
    int PtoVta = 3;
    // 0 is stored as NULL, a line without supplier.
    int Proveedor = 0;
    int CondIva = 2;
    // The price is taken as including this VAT; linea works out the net amount from it.
    const char *PorcIva = "21";
    const char *Comision = "0";
    const char *Peso = "0";
    int Estado = 20;
    qint64 Entidad = kEntidad;
};

// Base for tests that need article movements; it leaves Ventas to the derived class, so each suite
// decides its own lines.
class MovimientosTest : public ReportesTest
{
protected:
    void sembrarReporte() override
    {
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, "
             "Rubro, Id_Marca, Estado) VALUES "
             "(1, 5, 1, 'A1', 'Tornillo', 1, 4, 20), (2, 5, 1, 'A2', 'Tuerca', 2, 0, 20), "
             "(3, 5, 1, 'A3', 'Arandela', 3, 0, 20)");
        // The apostrophe in both code and name is there on purpose: a report that puts either into
        // its SQL without escaping it fails on this customer.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Id_Categoria, "
             "Id_Vendedor, EMail) VALUES (104, 5, 'O''Hara', 'O''Hara Hnos', 'C', 2, 202, "
             "'oh@x.com')");
        exec("UPDATE Empresas SET Id_Categoria = 3 WHERE Id_Empresa = 202");
        // Called last because linea looks up articles and companies that must already exist.
        sembrarMovimientos();
    }
    virtual void sembrarMovimientos() { }

    void linea(const TLin &l)
    {
        // Adds quotes but escapes nothing, so dates and currency codes must not contain an
        // apostrophe.
        const auto q = [](const char *s) { return QStringLiteral("'%1'").arg(QLatin1String(s)); };
        // NULL matches no article in the join, so the line gets an empty code and the description
        // "Sin artículo".
        const QString art = l.Articulo ? QString::number(l.Articulo) : QStringLiteral("NULL");
        // Names and codes come from the joined tables. Supplier, seller and article are optional,
        // but an unknown company selects no row and so inserts nothing, without an error. Net and
        // VAT are split from the total: 1 × 100 at 21 % gives 100 / 1.21 = 82.64 net and 17.36
        // VAT. The arg calls below fill the markers in ascending number, so their order must
        // follow the numbering.
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "Fecha, TipoComprobante, NroPtoVta, NroComprobante, NroDeRenglon, CondicionIVA, "
            "Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Articulo, CodigoArticulo, "
            "DescripcionArticulo, Cantidad, Id_Proveedor, CodigoProveedor, Precio, PrecioCosto, "
            "Id_Vendedor, CodigoVendedor, ComisionVendedor, Rubro, Divisa, CotizacionDivisa, "
            "Descuento, DescuentoTotal, NetoGravado, PorcIVA, ImporteIVA, Peso, Estado) "
            "SELECT %1, %2, 1, %3, %4, %5, %6, LPAD(%3, 4, '0'), LPAD(%4, 8, '0'), %1, %7, "
            "E.Id_Empresa, E.Codigo, E.Nombre, %8, IFNULL(A.Codigo, ''), IFNULL(A.Descripcion, "
            "'Sin artículo'), %9, %10, P.Codigo, %11, %12, %13, V.Codigo, %14, %15, %16, %17, 0, "
            "0, %9 * %11 / (1 + %18 / 100), %18, %9 * %11 - %9 * %11 / (1 + %18 / 100), %19, %20 "
            "FROM Empresas AS E LEFT JOIN Articulos AS A ON A.Id_Articulo = %8 "
            "LEFT JOIN Empresas AS P ON P.Id_Empresa = %10 "
            "LEFT JOIN Empresas AS V ON V.Id_Empresa = %13 WHERE E.Id_Empresa = %21")
                 .arg(l.Id)
                 .arg(l.Entidad)
                 .arg(l.PtoVta)
                 .arg(l.Comp)
                 .arg(q(l.Fecha))
                 .arg(l.Tipo)
                 .arg(l.CondIva)
                 .arg(art)
                 .arg(QLatin1String(l.Cantidad))
                 .arg(l.Proveedor ? QString::number(l.Proveedor) : QStringLiteral("NULL"))
                 .arg(QLatin1String(l.Precio))
                 .arg(QLatin1String(l.Costo))
                 .arg(l.Vendedor)
                 .arg(QLatin1String(l.Comision))
                 .arg(l.Rubro)
                 .arg(q(l.Divisa))
                 .arg(QLatin1String(l.Cotizacion))
                 .arg(QLatin1String(l.PorcIva))
                 .arg(QLatin1String(l.Peso))
                 .arg(l.Estado)
                 .arg(l.Empresa));
    }

    // Not part of this class's seeding: a test that wants the permission calls it before running
    // its report.
    void concederCostos()
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, "
                            "Estado) VALUES (%1, 'ana', 17, '', 20)")
                 .arg(kUsuario));
    }

    static TREmpresa empresa(qint32 id, const QString &codigo, const QString &nombre = {})
    {
        TREmpresa e;
        e.IdEmpresa = id;
        e.Codigo = codigo;
        e.Nombre = nombre;
        return e;
    }

    // The statements the reports ran (values written in), while alive.
    struct Sentencias
    {
        Sentencias()
        {
            // The observer captures this object, so it must stay where it was built; the earlier
            // observer is kept aside and receives nothing in the meantime.
            anterior = FijarObservadorSqlReportes([this](const QString &s) { lista << s; });
        }
        // Puts the earlier observer back, so nested instances have to end in reverse order of
        // creation.
        ~Sentencias() { FijarObservadorSqlReportes(anterior); }
        QStringList lista;
        std::function<void(const QString &)> anterior;
    };
};

// Scripted dialogs: each answer is taken in turn; an empty queue answers "cancelled". Every call
// is recorded as "Dialog:title".
struct GuionDialogos
{
    // The queues come before the hooks so that the hooks, destroyed first, do not outlive the
    // answers they read.
    std::deque<std::pair<QDate, QDate>> fechas;
    std::deque<std::pair<QString, QString>> rubros; // list, text
    std::deque<std::pair<QString, QString>> movimientos; // types, points of sale
    std::deque<TREmpresa> empresas;
    std::deque<quint16> categorias;
    std::deque<qint32> zonas;
    std::deque<TRArticulo> articulos;
    std::deque<qint16> marcas;
    std::deque<quint8> precios;
    // Types and states; empty types keep the ones offered.
    std::deque<std::pair<SetOfByte, SetOfByte>> tiposEstados;
    QStringList llamadas;
    QList<QDate> desdeOfrecido; // the date each range dialog opened with

    // Moves the front answer into destino. On an empty queue it returns false and leaves destino
    // untouched, so a cancelled dialog changes nothing for the caller.
    template <typename T> static bool tomar(std::deque<T> &cola, T &destino)
    {
        if (cola.empty())
            return false;
        destino = cola.front();
        cola.pop_front();
        return true;
    }

    platform::ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> hFechas {
        DialogosReportes().RangoFechas,
        [this](const QString &t, TDateTime &d, TDateTime &h) {
            // Logged before an answer is looked for, so cancelled dialogs appear in the list as
            // well.
            llamadas << QStringLiteral("Fechas:") + t;
            // Taken before the answer overwrites d, as it is the report's own proposal that is
            // recorded.
            desdeOfrecido << FechaAQDate(d);
            std::pair<QDate, QDate> r;
            if (!tomar(fechas, r))
                return false;
            d = QDateAFecha(r.first);
            h = QDateAFecha(r.second);
            return true;
        }
    };
    platform::ScopedHook<bool(QString &, QString &)> hRubros { DialogosReportes().Rubros,
        [this](QString &lista, QString &texto) {
            // This dialog receives no title, so the list it was opened with is logged instead.
            llamadas << QStringLiteral("Rubros:") + lista;
            std::pair<QString, QString> r;
            if (!tomar(rubros, r))
                return false;
            lista = r.first;
            texto = r.second;
            return true;
        } };
    platform::ScopedHook<bool(QString &, QString &, QString &)> hMovimientos {
        DialogosReportes().Movimientos,
        [this](QString &tipos, QString &titulo, QString &ptos) {
            llamadas << QStringLiteral("Movimientos:");
            std::pair<QString, QString> r;
            if (!tomar(movimientos, r))
                return false;
            tipos = r.first;
            // The title is fixed; a script supplies just the types and the points of sale.
            titulo = QStringLiteral("Vendidos");
            ptos = r.second;
            return true;
        }
    };
    platform::ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> hEmpresa {
        DialogosReportes().CodigoEmpresa,
        [this](const QString &t, TREmpresa &e, const SetOfClasesEmpresas &) {
            llamadas << QStringLiteral("Empresa:") + t;
            // The classes of company allowed by the report are ignored, so the script must offer a
            // suitable one.
            return tomar(empresas, e);
        }
    };
    platform::ScopedHook<bool(const QString &, quint16 &)> hCategoria {
        DialogosReportes().CategoriaEmpresa,
        [this](const QString &t, quint16 &id) {
            llamadas << QStringLiteral("Categoria:") + t;
            return tomar(categorias, id);
        }
    };
    platform::ScopedHook<bool(qint32 &)> hZona { DialogosReportes().Zona, [this](qint32 &id) {
                                                    // With no title to add, the entry ends at the colon.
                                                    llamadas << QStringLiteral("Zona:");
                                                    return tomar(zonas, id);
                                                } };
    platform::ScopedHook<bool(const QString &, TRArticulo &)> hArticulo {
        DialogosReportes().CodigoArticulo,
        [this](const QString &t, TRArticulo &a) {
            llamadas << QStringLiteral("Articulo:") + t;
            return tomar(articulos, a);
        }
    };
    platform::ScopedHook<bool(qint16 &)> hMarca { DialogosReportes().Marca, [this](qint16 &id) {
                                                     llamadas << QStringLiteral("Marca:");
                                                     return tomar(marcas, id);
                                                 } };
    platform::ScopedHook<bool(quint8 &)> hPrecio { DialogosReportes().TipoPrecio,
        [this](quint8 &t) {
            llamadas << QStringLiteral("TipoPrecio:");
            return tomar(precios, t);
        } };
    platform::ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)> hTipos {
        DialogosReportes().TiposEstados,
        [this](SetOfByte &tipos, SetOfByte &estados, bool, bool, bool) {
            llamadas << QStringLiteral("TiposEstados:");
            std::pair<SetOfByte, SetOfByte> r;
            if (!tomar(tiposEstados, r))
                return false;
            if (!r.first.vacio())
                tipos = r.first;
            // Unlike the types, the states are replaced even by an empty set. The three flags
            // passed to the dialog are not recorded.
            estados = r.second;
            return true;
        }
    };
    platform::ScopedHook<bool(SetOfClasesEmpresas &)> hClase { DialogosReportes().ClaseEmpresa,
        [this](SetOfClasesEmpresas &) {
            // Has no queue: the call is logged and the answer is a cancel.
            llamadas << QStringLiteral("Clase:");
            return false;
        } };
};

} // namespace reportes
