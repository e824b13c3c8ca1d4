-- Insumos (composición) de artículos, y la tabla de insumos anterior que todavía leen el
-- informe de artículos con insumos y el cambio de códigos
DROP TABLE IF EXISTS `Articulos_Insumos`;
DROP TABLE IF EXISTS `Insumos`;
CREATE TABLE `Articulos_Insumos` (
  `Id_Insumo` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Id_ArtInsumo` BIGINT DEFAULT NULL,
  `Cantidad` DECIMAL(20,9) DEFAULT 0,
  `Orden` TINYINT UNSIGNED DEFAULT 0,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Insumo`),
  KEY `Inx2` (`Id_Entidad`, `Id_Articulo`, `Estado`),
  KEY `Inx3` (`Id_ArtInsumo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Insumos` (
  `Id_Insumo` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `CodigoArticulo` CHAR(10) DEFAULT NULL,
  `Id_ArticuloInsumo` BIGINT DEFAULT NULL,
  `CodigoInsumo` CHAR(10) DEFAULT NULL,
  `Cantidad` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Orden` TINYINT UNSIGNED DEFAULT 0,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Insumo`),
  KEY `Inx2` (`Id_Articulo`, `Estado`),
  KEY `Inx3` (`Id_ArticuloInsumo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
