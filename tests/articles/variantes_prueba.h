#pragma once
// A variant group of the current entity with its items, written through the program.

#include "articles/variantes.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

// (level, code, description) of each item, in order; the group's id.
inline qint64 GrupoConVariantes(const QString &nombre, int niveles,
    const std::vector<std::tuple<int, const char *, const char *>> &items)
{
    const qint64 g = AgregarGrupoVariantes(nombre, niveles);
    EXPECT_NE(g, 0);
    for (const auto &[nivel, codigo, descripcion] : items) {
        TItemVariante i;
        i.IdGrupo = g;
        i.Nivel = nivel;
        i.Codigo = QString::fromUtf8(codigo);
        i.Descripcion = QString::fromUtf8(descripcion);
        EXPECT_TRUE(GuardarItemVariante(i)) << codigo;
    }
    return g;
}
