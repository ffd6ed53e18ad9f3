#ifndef MATFIXTURES_H
#define MATFIXTURES_H

#include <opencv2/core.hpp>

// Whether two matrices hold the same values, element for element, at the same size and type.
inline bool sameMat(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type()
           && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0);
}

#endif
