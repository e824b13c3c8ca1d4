-- Historia de precios de artículos
DROP TABLE IF EXISTS `Articulos_PreciosHistorico`;
CREATE TABLE `Articulos_PreciosHistorico` (
  `Id_ArtPrecioHist` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ArtPrecioHist`),
  KEY `Inx2` (`Id_Entidad`, `Id_Articulo`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
