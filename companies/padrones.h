#pragma once
// Gross-income registry look-ups of the Buenos Aires province (ARBA, province 2) and city (AGIP,
// province 1) registries: per company through the registry web service, and in bulk for the
// entity's companies through a remote registry database. Rates land in Empresas_PercRet
// (tribute 2); a replaced row gets state 22 only in the same unit of work that stores its
// successor.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace platform {
class Connection;
}

// What tells the two registries apart.
struct TPadronIB
{
    QString Organismo; // "ARBA" / "AGIP"
    int Provincia = 0; // 2 / 1
    QString Tabla; // remote table
    QString BaseDefecto; // remote database of records 2 and 3
    bool HastaFinDeMes = false; // a month's row also ends on its last day
    QString SufijoClases; // "ARBA" / "Agip": the work table's class columns
    QString LeyendaProgreso;
    QString MsjSinConexion;
    QString LogSinServidores;
};
const TPadronIB &PadronArba();
const TPadronIB &PadronAgip();

// "El Padrón de Marzo del 2026 no se encuentra disponible, comuníquese con su " + final.
QString MsjPadronNoDisponible(TDateTime fecha, const QString &final);

// ---- Per company ----------------------------------------------------------------------------

// Asks the web service for the company's current rates and, after the user's confirmation,
// replaces its rows of the registry. True when new rates were stored.
bool ActualizarPadronEmpresa(const TPadronIB &padron, qint32 idEmpresa, TDateTime fecha);
bool ActualizarPadronEmpresaArba(qint32 idEmpresa, TDateTime fecha);
bool ActualizarPadronEmpresaAgip(qint32 idEmpresa, TDateTime fecha);

// ---- Registry databases ---------------------------------------------------------------------

struct TServidorPadron
{
    QString Servidor;
    int Puerto = 0;
    QString Base;
    QString Usuario;
    QString Clave;
};
// The three records of the ini section "Padron ARBA" / "Padron AGIP": keys Servidor1..3,
// Puerto1..3, Base1..3, Usuario1..3 and Clave1..3 (scrambled with EncriptarTexto). Defaults:
// 8808 "Padrones" "qmvuser", then 7800 and 3306 with the registry's database and "kzuser".
std::array<TServidorPadron, 3> ServidoresPadron(const TPadronIB &padron);
// A TCP connect to the host and port within the time.
bool ServidorAlcanzable(const QString &servidor, int puerto, int milisegundos = 3000);
// Connects `c` to the first record that answers (records 2 and 3 only when reachable and only
// while `c` never connected before); logs LogSinServidores when none does.
bool ConectarServidorPadron(const TPadronIB &padron, platform::Connection &c);

// ---- In bulk ----------------------------------------------------------------------------

struct TResultadoPadron
{
    bool Publicado = false;
    bool Cancelado = false;
    int Encontradas = 0;
    int CuitIncorrectos = 0;
};
// Called before each company with its position (from 1) and the total; false cancels.
using TProgresoPadron = std::function<bool(int posicion, int total)>;

// Checks that the month is published, then looks every live company of the entity up in the
// remote table and, unless cancelled, leaves what it found in Empresas_Percret_TMP (recreated,
// on the main connection; emptied when cancelled). Nothing, with the reason told, when the
// service cannot answer.
std::optional<TResultadoPadron> BuscarEmpresasEnPadron(const TPadronIB &padron,
    platform::Connection &remota, TDateTime fecha, const TProgresoPadron &progreso = {});
// Stores the work table: each company's rows replaced in a unit of work of its own, then the
// rows of the companies not found marked 22. False, with the message shown, when a store fails.
bool GuardarPadronEmpresas(const TPadronIB &padron);

namespace detail {
// The registry's rate text cut (not rounded) to 2 decimals; none when it is not a rate 0..100.
std::optional<TImporte> TasaPadron(const QString &texto);
} // namespace detail
