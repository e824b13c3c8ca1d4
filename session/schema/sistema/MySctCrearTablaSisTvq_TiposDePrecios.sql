-- Tipos de precio: cada uno nombra la columna de Articulos que guarda ese precio.
DROP TABLE IF EXISTS TipoDePrecios;
CREATE TABLE TipoDePrecios (
  Tipo TINYINT UNSIGNED NOT NULL,
  Nombre VARCHAR(15),
  Activo TINYINT(1) NOT NULL DEFAULT 1,
  EqEnTablaArticulos VARCHAR(20),
  PRIMARY KEY (Tipo),
  KEY Inx2 (Tipo, Activo)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO TipoDePrecios (Tipo, Nombre, Activo, EqEnTablaArticulos) VALUES
  (1, 'Costo', TRUE, 'CostoUltimaCompra'),
  (2, 'Público', TRUE, 'PrecioVenta1'),
  (3, 'Gremio', TRUE, 'PrecioVenta2'),
  (4, 'Empresa', TRUE, 'PrecioVenta3'),
  (5, 'Especial A', TRUE, 'PrecioVenta4'),
  (6, 'Costo Promedio', FALSE, 'CostoPromedio'),
  (7, 'Especial B', TRUE, 'Precioventa5'),
  (8, 'Especial C', TRUE, 'PrecioVenta6'),
  (127, 'Preguntar', FALSE, NULL);
