#pragma once
// The company classes of an entity (customer, supplier, bank, ...): the rows of Empresas_Clases
// that every new entity starts with.

#include <QString>
#include <QtGlobal>
#include <vector>

struct TRClaseEmpresaInicial
{
    QChar Tipo;
    const char *Nombre;
    const char *NombrePlural;
    const char *EsSistema;
    quint8 Orden;
    bool Activo;
};

// The 19 classes of a new entity, in the order they are written.
const std::vector<TRClaseEmpresaInicial> &ClasesEmpresaIniciales();

// Writes the entity's default classes when it has no active class; nothing without the main data
// module or for entity 0. Server errors are thrown (platform::DatabaseError).
void InicializarClasesEmpresa(qint64 idEntidad);
