-- Ajustes de precio por artículo
DROP TABLE IF EXISTS `Articulos_AjustesPrecios`;
CREATE TABLE `Articulos_AjustesPrecios` (
  `Id_ArtAjustePrecio` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `LastUpdate` TIMESTAMP NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ArtAjustePrecio`),
  KEY `Inx2` (`Id_Entidad`, `Id_Articulo`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
