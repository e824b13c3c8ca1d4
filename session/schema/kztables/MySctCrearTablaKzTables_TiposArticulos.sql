-- Tipos de artículo.
DROP TABLE IF EXISTS TiposArticulo;
CREATE TABLE TiposArticulo (
    TipoArticulo SMALLINT NOT NULL,
    Nombre VARCHAR(30) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (TipoArticulo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO TiposArticulo (TipoArticulo, Nombre) VALUES
(1, 'Artículo'),
(2, 'Servicio'),
(3, 'Gasto'),
(4, 'Insumo'),
(5, 'Artículo Base');
